// What the configuration dialog shows: its captions, control ids and the four
// fields, with the settings texts that the tests start from and expect.
#pragma once

#include <windows.h>

#include <ostream>
#include <string>

#include "tests/wine/dialog_driver.h"
#include "tests/wine/plugin_copy.h"

namespace vellis::testing {

constexpr const char* kConfigCaption = "vellis.spi config";
constexpr const char* kAboutCaption = "About vellis.spi";

constexpr int kWidth = 1005;
constexpr int kHeight = 1006;
constexpr int kMarkdownList = 1001;
constexpr int kHtmlList = 1002;
constexpr int kDefaultLists = 1003;
constexpr int kDefaultSizes = 1004;

constexpr const char* kDefaultMarkdown = "*.md;*.mkd;*.mkdn;*.mdown;*.markdown";
constexpr const char* kDefaultHtml = "*.htm;*.html";

// The four settings as the dialog's fields show them.
struct Fields {
    std::string width, height, markdown, html;
    bool operator==(const Fields& other) const {
        return width == other.width && height == other.height && markdown == other.markdown &&
               html == other.html;
    }
};

void PrintTo(const Fields& fields, std::ostream* out);

inline const Fields kDefaultFields{"800", "600", kDefaultMarkdown, kDefaultHtml};
// A settings file with every value changed from its default, and its fields.
inline const std::string kCustomSettings =
    "[vellis]\ninitial_width=1280\ninitial_height=720\nextension=*.txt\nhtml_extension=*.xhtml\n";
inline const Fields kCustomFields{"1280", "720", "*.txt", "*.xhtml"};

// The settings file that saving these values writes (line ends as "\n").
std::string ExpectedSettingsText(const Fields& fields);

Fields ReadFields(const DialogDriver& dialog);
void ExpectFields(DialogDriver& dialog, const Fields& fields);

// Opens the configuration dialog once more, reads what it shows, and leaves it
// with Esc.
Fields FieldsOnReopening(const PluginCopy& plugin, HWND host);

}  // namespace vellis::testing
