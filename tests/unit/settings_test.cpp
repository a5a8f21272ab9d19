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
    void SetUp() override {
        Settings() = PluginSettings{};
        Settings().settings_path = (folder_ / "vellis.spi.ini").string();
    }
    void Load(const std::string& ini_text) {
        WriteFile(Settings().settings_path, ini_text);
        LoadSettings();
    }
    TempFolder folder_;
};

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

TEST_F(SettingsStore, EmptyValueIsEmptyNotDefault) {
    Load("[vellis]\nextension=\n");
    EXPECT_EQ(Settings().markdown_extensions, "");
    EXPECT_EQ(Settings().html_extensions, kDefaultHtmlExtensions);
}

TEST_F(SettingsStore, LongListsAreReadWhole) {
    for (std::size_t length : {1022u, 1023u, 1024u, 2047u, 5000u}) {
        std::string list;
        while (list.size() < length) list += "*.e" + std::to_string(list.size()) + ";";
        list.resize(length, 'z');
        std::string html = "*.htm;" + list;
        Load("[vellis]\nextension=" + list + "\nhtml_extension=" + html + "\n");
        EXPECT_EQ(Settings().markdown_extensions, list) << "length " << length;
        EXPECT_EQ(Settings().html_extensions, html) << "length " << length;
    }
}

TEST_F(SettingsStore, OtherSectionIsIgnored) {
    Load("[other]\ninitial_width=1\ninitial_height=2\nextension=*.x\nhtml_extension=*.y\n");
    EXPECT_EQ(Settings().initial_width, 800);
    EXPECT_EQ(Settings().initial_height, 600);
    EXPECT_EQ(Settings().markdown_extensions, kDefaultMarkdownExtensions);
    EXPECT_EQ(Settings().html_extensions, kDefaultHtmlExtensions);
}

TEST_F(SettingsStore, SizesAreTakenWithoutRangeTest) {
    Load("[vellis]\ninitial_width=-300\ninitial_height=0\n");
    EXPECT_EQ(Settings().initial_width, -300);
    EXPECT_EQ(Settings().initial_height, 0);
}

TEST_F(SettingsStore, BudgetsOutsideTheirRangeReadAsTheDefaults) {
    const int default_mb = sizeof(void*) >= 8 ? 1024 : 512;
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
    Settings().initial_height = -5;
    Settings().markdown_extensions = "*.md";
    Settings().html_extensions = "";
    SaveSettings();
    std::string text = ReadFile(Settings().settings_path);
    for (std::size_t at; (at = text.find('\r')) != std::string::npos;) text.erase(at, 1);
    EXPECT_EQ(text, "[vellis]\ninitial_width=1280\ninitial_height=-5\nextension=*.md\nhtml_extension=\n");

    Settings().initial_width = 0;
    Settings().markdown_extensions = "changed";
    LoadSettings();
    EXPECT_EQ(Settings().initial_width, 1280);
    EXPECT_EQ(Settings().initial_height, -5);
    EXPECT_EQ(Settings().markdown_extensions, "*.md");
    EXPECT_EQ(Settings().html_extensions, "");
}

TEST_F(SettingsStore, SaveKeepsOtherSectionsAndKeys) {
    WriteFile(Settings().settings_path,
              "[first]\nkeep=1\n\n[vellis]\ninitial_width=5\ncolour=blue\n\n[last]\nkeep=2\n");
    Settings().initial_width = 640;
    Settings().initial_height = 480;
    Settings().markdown_extensions = kDefaultMarkdownExtensions;
    Settings().html_extensions = kDefaultHtmlExtensions;
    SaveSettings();
    std::string text = ReadFile(Settings().settings_path);
    for (std::size_t at; (at = text.find('\r')) != std::string::npos;) text.erase(at, 1);
    EXPECT_NE(text.find("[first]\nkeep=1\n"), std::string::npos) << text;
    EXPECT_NE(text.find("[vellis]\ninitial_width=640\ncolour=blue\n"), std::string::npos) << text;
    EXPECT_NE(text.find("[last]\nkeep=2"), std::string::npos) << text;
    EXPECT_EQ(text.find("initial_width=5"), std::string::npos) << text;

    LoadSettings();
    EXPECT_EQ(Settings().initial_width, 640);
    EXPECT_EQ(Settings().initial_height, 480);
    EXPECT_EQ(Settings().markdown_extensions, kDefaultMarkdownExtensions);
}

}  // namespace
}  // namespace vellis
