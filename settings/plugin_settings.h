// The process-wide settings record and its INI file beside the module.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "base/failure.h"
#include "platform/module_path.h"
#include "settings/setting_ranges.h"

namespace vellis {

constexpr int kDefaultInitialWidth = kInitialWidthRange.default_value;
constexpr int kDefaultInitialHeight = kInitialHeightRange.default_value;
constexpr const char* kSettingsSection = "vellis";

struct PluginSettings {
    int32_t initial_width = 0;
    int32_t initial_height = 0;
    int32_t max_picture_mb = kMaxPictureMbRange.default_value;  // the budgets (setting_ranges.h)
    int32_t max_seconds = kMaxSecondsRange.default_value;
    std::string markdown_extensions;  // `extension`: the file patterns of Markdown
    std::string html_extensions;
    std::string settings_path;
    // Keys that only the file sets (the dialog keeps its four fields); each
    // one's absence leaves pictures as they are without it.
    std::string markdown_syntax_extensions;  // `markdown_extensions`: discount's extensions by name
    std::string stylesheet;                  // `stylesheet`: a CSS file, as written
    double scale = 1;                        // `scale`: in kScaleRange
    bool preview = false;                    // `preview`: GetPreview answers with the first screen
};

// The one settings record of the process.
PluginSettings& Settings();

// Sets the settings path: the module's full path with ".ini" appended.
void BuildSettingsPath(platform::ModuleHandle module);

// Reads the settings from the settings file: defaults where missing, and
// where a number is outside its range (setting_ranges.h).
void LoadSettings();

// A file name as the settings file gives it: an absolute path as it is, a
// relative one in the module's folder. Empty stays empty.
std::string ResolveBesideModule(const std::string& name);

// Every key of the settings file, in the file's order, with the record's
// value as the file holds it.
struct SettingText {
    const char* key;
    std::string value;
};
std::vector<SettingText> SettingsAsText(const PluginSettings& settings);

// Writes the record's values of the named keys to the settings file. Fails
// as FileUnwritable, with the system's reason, at the first write that does
// not succeed.
Status SaveSettingKeys(const std::vector<std::string>& keys);

// The keys of the four settings the dialog shows.
std::vector<std::string> DialogSettingKeys();

// Writes the four settings of the dialog, as SaveSettingKeys does.
Status SaveSettings();

}  // namespace vellis
