// Changes applied as the configuration dialog's OK applies them: the named
// values replace the current ones, and all four settings are saved.
#include "settings/settings_changes.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <ostream>
#include <string>

#include "base/plugin_info_table.h"
#include "settings/plugin_settings.h"
#include "tests/support/temp_folder.h"

namespace vellis {
namespace {

// A copy of the four settings these tests compare, detached from the shared settings object so
// that it survives a reset.
struct Values {
    int32_t width;
    int32_t height;
    std::string markdown;
    std::string html;
    bool operator==(const Values& other) const {
        return width == other.width && height == other.height && markdown == other.markdown &&
               html == other.html;
    }
};

// GoogleTest finds this by argument type and prints all four values when a comparison fails,
// instead of raw bytes.
void PrintTo(const Values& values, std::ostream* out) {
    *out << "{" << values.width << ", " << values.height << ", \"" << values.markdown << "\", \"" << values.html
         << "\"}";
}

Values CurrentValues() {
    const PluginSettings& settings = Settings();
    return {settings.initial_width, settings.initial_height, settings.markdown_extensions,
            settings.html_extensions};
}

// The sizes differ from the defaults of 800 and 600 expected further down, so a change that
// restores defaults can be told from one that does nothing. Defined ahead of the table, which
// copies it during static initialisation.
const Values kBefore{1280, 720, "*.txt", "*.xhtml"};

struct ChangesCase {
    const char* name;
    SettingsChanges changes;
    Values after;
};

void PrintTo(const ChangesCase& test, std::ostream* out) { *out << test.name; }

// Starts from changes that name nothing and lets the edit fill in some of them. The edit is a
// plain function pointer, so the lambdas passed here cannot capture anything.
ChangesCase MakeCase(const char* name, void (*edit)(SettingsChanges&), Values after) {
    SettingsChanges changes;
    edit(changes);
    return {name, changes, after};
}

const ChangesCase kCases[] = {
    MakeCase("NothingNamedSavesTheCurrentValues", [](SettingsChanges&) {}, kBefore),
    MakeCase("WidthOnly", [](SettingsChanges& c) { c.initial_width = 1024; }, {1024, 720, "*.txt", "*.xhtml"}),
    MakeCase("ZeroAndNegativeSizes",
             [](SettingsChanges& c) {
                 // Applying does not check the range: both sizes are expected in memory exactly as
                 // given, and the range comes into play on loading.
                 c.initial_width = 0;
                 c.initial_height = -300;
             },
             {0, -300, "*.txt", "*.xhtml"}),
    MakeCase("EmptyListsStayEmpty",
             [](SettingsChanges& c) {
                 c.markdown_extensions = "";
                 c.html_extensions = "";
             },
             {1280, 720, "", ""}),
    MakeCase("BothLists",
             [](SettingsChanges& c) {
                 c.markdown_extensions = "*.a;*.b";
                 c.html_extensions = "*.c";
             },
             {1280, 720, "*.a;*.b", "*.c"}),
    MakeCase("DefaultSizesLeaveTheLists", [](SettingsChanges& c) { c.default_sizes = true; },
             {800, 600, "*.txt", "*.xhtml"}),
    MakeCase("DefaultListsLeaveTheSizes", [](SettingsChanges& c) { c.default_lists = true; },
             {1280, 720, kDefaultMarkdownExtensions, kDefaultHtmlExtensions}),
    MakeCase("NamedValuesWinOverDefaults",
             [](SettingsChanges& c) {
                 // Defaults are taken first and named values laid over them: the width falls to
                 // 800 and the Markdown list to its default, while the height of 1000 and the
                 // *.xht list stay.
                 c.default_sizes = true;
                 c.default_lists = true;
                 c.initial_height = 1000;
                 c.html_extensions = "*.xht";
             },
             {800, 1000, kDefaultMarkdownExtensions, "*.xht"}),
};

class SettingsChangesTest : public ::testing::TestWithParam<ChangesCase> {
protected:
    // The settings are shared by the whole process, so each case starts by replacing them
    // entirely. The path has to be set after that reset, which would otherwise wipe it, and it
    // keeps the saved file inside the temporary folder.
    void SetUp() override {
        Settings() = PluginSettings{};
        Settings().settings_path = (folder_ / "vellis.so.ini").string();
        Settings().initial_width = kBefore.width;
        Settings().initial_height = kBefore.height;
        Settings().markdown_extensions = kBefore.markdown;
        Settings().html_extensions = kBefore.html;
    }
    testing::TempFolder folder_;
};

TEST_P(SettingsChangesTest, StoresAndSaves) {
    const ChangesCase& test = GetParam();
    // Copied, not referenced, because the reset further down replaces the string inside the
    // settings.
    const std::string path = Settings().settings_path;
    // Proves that the file read back later was written by this case's own save.
    ASSERT_FALSE(std::filesystem::exists(path));

    ASSERT_TRUE(ApplySettingsChanges(test.changes));
    EXPECT_EQ(CurrentValues(), test.after);
    EXPECT_EQ(Settings().settings_path, path);

    // The file holds all four values: a fresh load reads them back, a size
    // out of its range as the default.
    Settings() = PluginSettings{};
    // The reset cleared the path too, and loading takes no argument, so it must be put back first.
    Settings().settings_path = path;
    LoadSettings();
    Values loaded = test.after;
    // The sizes alone are adjusted, by the same range check and default the settings code
    // provides; the two lists must come back from the file as they were saved.
    loaded.width = WithinRangeOrDefault(loaded.width, kInitialWidthRange);
    loaded.height = WithinRangeOrDefault(loaded.height, kInitialHeightRange);
    EXPECT_EQ(CurrentValues(), loaded);
}

INSTANTIATE_TEST_SUITE_P(Cases, SettingsChangesTest, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<ChangesCase>& info) { return info.param.name; });

}  // namespace
}  // namespace vellis
