/*
 * Checks how the settings are read from an ini file, written back to it and used to resolve file
 * names, all through the one object that Settings() returns. The fixture resets that object and
 * points it at a file in a temporary folder, so a test starts from defaults with no file. Most
 * tests then write ini text, load it and compare fields. The save tests go the other way: they set
 * fields, save, inspect the text, and in two cases load it again.
 */
#include "settings/plugin_settings.h"

#include <gtest/gtest.h>

#include <string>

#include "base/plugin_info_table.h"
#include "tests/support/temp_folder.h"

namespace vellis {
namespace {

using testing::ReadFile;
using testing::TempFolder;
using testing::WriteFile;

class SettingsStore : public ::testing::Test {
protected:
    // The settings object outlives a test, so whatever the previous test loaded is wiped first.
    // The path is set after the reset because the reset overwrites it too.
    void SetUp() override {
        Settings() = PluginSettings{};
        Settings().settings_path = (folder_ / "vellis.spi.ini").string();
    }
    // Does not reset the object between calls. Tests that load in a loop therefore also see
    // whether a value from the previous round lingers.
    void Load(const std::string& ini_text) {
        WriteFile(Settings().settings_path, ini_text);
        LoadSettings();
    }
    TempFolder folder_;
};

// Loading must only read: a missing file is neither an error nor a reason to write one.
TEST_F(SettingsStore, MissingFileGivesDefaultsAndCreatesNothing) {
    LoadSettings();
    EXPECT_EQ(Settings().initial_width, 800);
    EXPECT_EQ(Settings().initial_height, 600);
    EXPECT_EQ(Settings().markdown_extensions, kDefaultMarkdownExtensions);
    EXPECT_EQ(Settings().html_extensions, kDefaultHtmlExtensions);
    EXPECT_FALSE(std::filesystem::exists(Settings().settings_path));
}

TEST_F(SettingsStore, OnlyWidthPresent) {
    Load("[vellis]\ninitial_width=1024\n");
    EXPECT_EQ(Settings().initial_width, 1024);
    EXPECT_EQ(Settings().initial_height, 600);
    EXPECT_EQ(Settings().markdown_extensions, kDefaultMarkdownExtensions);
    EXPECT_EQ(Settings().html_extensions, kDefaultHtmlExtensions);
}

// A key with nothing after the equals sign differs from an absent key: the first gives an empty
// list, the second the default list.
TEST_F(SettingsStore, EmptyValueIsEmptyNotDefault) {
    Load("[vellis]\nextension=\n");
    EXPECT_EQ(Settings().markdown_extensions, "");
    EXPECT_EQ(Settings().html_extensions, kDefaultHtmlExtensions);
}

// The lengths lie around 1024, just under 2048 and well beyond, where a read into a buffer of
// fixed size would cut the value.
TEST_F(SettingsStore, LongListsAreReadWhole) {
    for (std::size_t length : {1022u, 1023u, 1024u, 2047u, 5000u}) {
        // Each entry carries the offset at which it starts (*.e0; then *.e5; then *.e10;), so a
        // lost or repeated stretch shows up in the comparison.
        std::string list;
        while (list.size() < length) list += "*.e" + std::to_string(list.size()) + ";";
        // The loop stops at or past the length, so this only ever shortens the list to the exact
        // size.
        list.resize(length, 'z');
        // Six characters longer than the other list, so the two values reach a given limit at
        // different rounds: 1022 goes with 1028.
        std::string html = "*.htm;" + list;
        Load("[vellis]\nextension=" + list + "\nhtml_extension=" + html + "\n");
        EXPECT_EQ(Settings().markdown_extensions, list) << "length " << length;
        EXPECT_EQ(Settings().html_extensions, html) << "length " << length;
    }
}

// The sizes 1 and 2 are valid values, so getting the defaults shows that the section name decides,
// not the range check.
TEST_F(SettingsStore, OtherSectionIsIgnored) {
    Load("[other]\ninitial_width=1\ninitial_height=2\nextension=*.x\nhtml_extension=*.y\n");
    EXPECT_EQ(Settings().initial_width, 800);
    EXPECT_EQ(Settings().initial_height, 600);
    EXPECT_EQ(Settings().markdown_extensions, kDefaultMarkdownExtensions);
    EXPECT_EQ(Settings().html_extensions, kDefaultHtmlExtensions);
}

// A size outside 1 to 100000 would make every request fail: it is read as
// the default. Within the range, the value is what the platform's integer
// read gives.
TEST_F(SettingsStore, SizesOutsideTheirRangeAreReadAsDefaults) {
    const struct {
        const char* text;
        // The expected width. 800 also marks a row whose text is refused, from which the loop
        // derives the height's own default.
        int32_t read_as;
    } cases[] = {
        {"-300", 800}, {"0", 800}, {"abc", 800}, {"99999999999", 800}, {"100001", 800},
        {"1", 1},      {"100000", 100000},       {"1024px", 1024},     {" 640", 640},
    };
    for (const auto& c : cases) {
        Load(std::string("[vellis]\ninitial_width=") + c.text + "\ninitial_height=" + c.text + "\n");
        EXPECT_EQ(Settings().initial_width, c.read_as) << c.text;
        // For "abc" the row says 800, so the height must be 600; for "1024px" both sizes must be
        // 1024. A row with a valid 800 would not fit this scheme.
        EXPECT_EQ(Settings().initial_height, c.read_as == 800 ? 600 : c.read_as) << c.text;
    }
}

// Covers keys that a save from nothing does not write. First their values without a file, then one
// value for each, then the limits of the scale.
TEST_F(SettingsStore, KeysOnlyTheFileSets) {
    LoadSettings();
    EXPECT_EQ(Settings().markdown_syntax_extensions, "");
    EXPECT_EQ(Settings().stylesheet, "");
    EXPECT_EQ(Settings().scale, 1);
    EXPECT_FALSE(Settings().preview);

    // Blanks around a value are dropped, while the one inside the list stays. The unknown name
    // "nope" is kept, as loading does not check the names. This key fills
    // markdown_syntax_extensions; the file patterns come from the key "extension".
    Load("[vellis]\nmarkdown_extensions=fenced_code, nope\nstylesheet= dark.css \nscale=1.5\npreview=1\n");
    EXPECT_EQ(Settings().markdown_syntax_extensions, "fenced_code, nope");
    EXPECT_EQ(Settings().stylesheet, "dark.css");
    EXPECT_EQ(Settings().scale, 1.5);
    EXPECT_TRUE(Settings().preview);

    const struct {
        const char* text;
        double scale;
    } scales[] = {// Outside 0.5 to 4, as no factor at all: the default.
                  {"4", 4}, {"0.5", 0.5}, {"12", 1}, {"0.25", 1}, {"0", 1}, {".75", 0.75}, {"-2", 1}, {"1,5", 1}, {"", 1}};
    for (const auto& c : scales) {
        Load(std::string("[vellis]\nscale=") + c.text + "\npreview=yes\n");
        EXPECT_EQ(Settings().scale, c.scale) << c.text;
        // The load before the loop left preview on, so the first round also shows that "yes" turns
        // it off again rather than leaving it alone.
        EXPECT_FALSE(Settings().preview) << c.text;
    }
}

// The fixture supplies the folder only through settings_path. None of the named files exists, so
// the result depends on the text alone.
TEST_F(SettingsStore, FileNamesResolveInTheModulesFolder) {
    EXPECT_EQ(ResolveBesideModule("dark.css"), (folder_ / "dark.css").string());
    EXPECT_EQ(ResolveBesideModule("styles/dark.css"), (folder_ / "styles/dark.css").string());
    // A leading slash, a drive letter and a leading double backslash each mark a full path, which
    // comes back unchanged.
    EXPECT_EQ(ResolveBesideModule("/etc/dark.css"), "/etc/dark.css");
    EXPECT_EQ(ResolveBesideModule("C:\\styles\\dark.css"), "C:\\styles\\dark.css");
    EXPECT_EQ(ResolveBesideModule("\\\\server\\dark.css"), "\\\\server\\dark.css");
    // No name stays no name; joining it would yield the folder itself.
    EXPECT_EQ(ResolveBesideModule(""), "");
}

TEST_F(SettingsStore, BudgetsOutsideTheirRangeReadAsTheDefaults) {
    // The default picture budget depends on the pointer size: 1024 in a 64-bit build, 512 in a
    // 32-bit one.
    const int default_mb = sizeof(void*) >= 8 ? 1024 : 512;
    // The largest accepted values, 1048576 and 86400, are followed by refused ones. An empty
    // number reads as the default, unlike an empty extension list, which stays empty.
    const struct {
        const char* text;
        int picture_mb;
        int seconds;
    } cases[] = {
        {"", default_mb, 30},
        {"max_picture_mb=64\nmax_seconds=5\n", 64, 5},
        {"max_picture_mb=1048576\nmax_seconds=86400\n", 1048576, 86400},
        {"max_picture_mb=0\nmax_seconds=-2\n", default_mb, 30},
        {"max_picture_mb=1048577\nmax_seconds=86401\n", default_mb, 30},
        {"max_picture_mb=lots\nmax_seconds=\n", default_mb, 30},
    };
    for (const auto& c : cases) {
        Load(std::string("[vellis]\n") + c.text);
        EXPECT_EQ(Settings().max_picture_mb, c.picture_mb) << c.text;
        EXPECT_EQ(Settings().max_seconds, c.seconds) << c.text;
    }
}

TEST_F(SettingsStore, SaveFromNothingWritesSectionThenFourKeysInOrder) {
    Settings().initial_width = 1280;
    // Saving does not check the range: -5 reaches the file as it is, and only the load below turns
    // it into 600.
    Settings().initial_height = -5;
    Settings().markdown_extensions = "*.md";
    Settings().html_extensions = "";
    ASSERT_TRUE(SaveSettings());
    std::string text = ReadFile(Settings().settings_path);
    // Drops carriage returns so that the comparison holds for either kind of line end. The search
    // sits in the loop condition, which is why there is no step expression.
    for (std::size_t at; (at = text.find('\r')) != std::string::npos;) text.erase(at, 1);
    EXPECT_EQ(text, "[vellis]\ninitial_width=1280\ninitial_height=-5\nextension=*.md\nhtml_extension=\n");

    // Spoils the values in memory, so that the right ones can only come from the file.
    Settings().initial_width = 0;
    Settings().markdown_extensions = "changed";
    LoadSettings();
    EXPECT_EQ(Settings().initial_width, 1280);
    EXPECT_EQ(Settings().initial_height, 600);  // out of range: the default
    EXPECT_EQ(Settings().markdown_extensions, "*.md");
    EXPECT_EQ(Settings().html_extensions, "");
}

TEST_F(SettingsStore, AFailedSaveSaysWhy) {
    // The parent folder does not exist, and saving is expected to fail rather than create it.
    Settings().settings_path = (folder_ / "no such folder" / "vellis.spi.ini").string();
    Settings().initial_width = 640;
    const Status saved = SaveSettings();
    ASSERT_FALSE(saved);
    EXPECT_EQ(saved.reason(), FailureReason::FileUnwritable);
    const std::string message = Describe(saved.failure());
    // A reverse search limited to position 0 can match only at the start, so this tests for a
    // prefix.
    EXPECT_EQ(message.rfind("cannot write '" + Settings().settings_path + "': ", 0), 0u) << message;
    // 17 is the fixed part of that prefix: 14 characters up to and including the opening quote,
    // and 3 after the path. Anything longer carries a reason.
    EXPECT_GT(message.size(), Settings().settings_path.size() + 17) << "no reason in: " << message;
    EXPECT_EQ(Settings().initial_width, 640);
}

TEST_F(SettingsStore, SaveKeepsOtherSectionsAndKeys) {
    WriteFile(Settings().settings_path,
              "[first]\nkeep=1\n\n[vellis]\ninitial_width=5\ncolour=blue\n\n[last]\nkeep=2\n");
    Settings().initial_width = 640;
    Settings().initial_height = 480;
    Settings().markdown_extensions = kDefaultMarkdownExtensions;
    Settings().html_extensions = kDefaultHtmlExtensions;
    ASSERT_TRUE(SaveSettings());
    std::string text = ReadFile(Settings().settings_path);
    for (std::size_t at; (at = text.find('\r')) != std::string::npos;) text.erase(at, 1);
    EXPECT_NE(text.find("[first]\nkeep=1\n"), std::string::npos) << text;
    // The width is replaced where it stood, and the unknown key right after it survives. Keys that
    // the section lacked must not be put between the two.
    EXPECT_NE(text.find("[vellis]\ninitial_width=640\ncolour=blue\n"), std::string::npos) << text;
    EXPECT_NE(text.find("[last]\nkeep=2"), std::string::npos) << text;
    // The old entry must be gone, not merely followed by a second one.
    EXPECT_EQ(text.find("initial_width=5"), std::string::npos) << text;

    LoadSettings();
    EXPECT_EQ(Settings().initial_width, 640);
    // 480 is not the default, so reading it back shows that the added height landed in the right
    // section.
    EXPECT_EQ(Settings().initial_height, 480);
    EXPECT_EQ(Settings().markdown_extensions, kDefaultMarkdownExtensions);
}

}  // namespace
}  // namespace vellis
