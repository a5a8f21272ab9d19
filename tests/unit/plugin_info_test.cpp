/*
 * Checks how the plugin's information texts are copied into a caller's buffer and how file names
 * are matched against the two extension lists. The fixture restores the default lists and fills
 * the buffer with a marker character, so a test can tell written bytes from untouched ones. Texts
 * 2 and 4 come from the settings at the time of the call, which is why changing a list shows at
 * once in both the copied text and the file name check.
 */
#include "plugin/plugin_info.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "base/plugin_info_table.h"
#include "settings/plugin_settings.h"

namespace vellis {
namespace {

constexpr char kUntouched = '#';

class PluginInfo : public ::testing::Test {
protected:
    void SetUp() override {
        Settings().markdown_extensions = kDefaultMarkdownExtensions;
        Settings().html_extensions = kDefaultHtmlExtensions;
        std::memset(buffer_, kUntouched, sizeof buffer_);
    }
    // True when no byte from offset to the end of the buffer was written, which shows that a copy
    // stayed within its limit.
    bool UntouchedFrom(std::size_t offset) const {
        for (std::size_t i = offset; i < sizeof buffer_; ++i)
            if (buffer_[i] != kUntouched) return false;
        return true;
    }
    char buffer_[256];
};

TEST_F(PluginInfo, FullTexts) {
    const char* expected[] = {"00IN", kPluginInfoTable[1], kDefaultMarkdownExtensions, "Markdown file",
                              kDefaultHtmlExtensions, "HTML file"};
    for (int index = 0; index < 6; ++index) {
        // The returned length leaves out the terminator, so "00IN" gives 4.
        EXPECT_EQ(CopyPluginInfo(index, buffer_, sizeof buffer_), static_cast<int>(std::strlen(expected[index])));
        EXPECT_STREQ(buffer_, expected[index]) << "index " << index;
    }
    // The loop compares entry 1 with the table itself; this line pins the actual wording.
    EXPECT_STREQ(kPluginInfoTable[1], "Plugin to render Markdown/HTML file - v0.10 (2014/01/03) Written by Brill!");
}

TEST_F(PluginInfo, TextThatFitsExactly) {
    EXPECT_EQ(CopyPluginInfo(0, buffer_, 5), 4);
    EXPECT_STREQ(buffer_, "00IN");
    EXPECT_TRUE(UntouchedFrom(5));
}

TEST_F(PluginInfo, TextCutToBuffer) {
    // The length counts the terminator: 4 bytes hold three characters and a zero, and the result
    // is the 3 characters copied, not the full length of 4.
    EXPECT_EQ(CopyPluginInfo(0, buffer_, 4), 3);
    EXPECT_EQ(std::string(buffer_, 4), std::string("00I\0", 4));
    EXPECT_TRUE(UntouchedFrom(4));
}

TEST_F(PluginInfo, OneByteBufferGetsOnlyTheTerminator) {
    EXPECT_EQ(CopyPluginInfo(1, buffer_, 1), 0);
    EXPECT_EQ(buffer_[0], '\0');
    EXPECT_TRUE(UntouchedFrom(1));
}

TEST_F(PluginInfo, RefusedCallsWriteNothing) {
    // Valid indexes run from 0 to 5 and a length must be at least 1. A refusal returns 0 just as
    // the one-byte buffer does, but leaves even the first byte alone.
    struct Case { int index; int length; } cases[] = {{6, 100}, {-1, 100}, {1000, 100}, {0, 0}, {0, -5}, {2, 0}};
    for (const Case& c : cases) {
        EXPECT_EQ(CopyPluginInfo(c.index, buffer_, c.length), 0) << c.index << "/" << c.length;
        EXPECT_TRUE(UntouchedFrom(0)) << c.index << "/" << c.length;
    }
}

TEST_F(PluginInfo, ListsComeFromSettings) {
    Settings().markdown_extensions = "*.txt";
    EXPECT_EQ(CopyPluginInfo(2, buffer_, sizeof buffer_), 5);
    EXPECT_STREQ(buffer_, "*.txt");
    EXPECT_EQ(CopyPluginInfo(3, buffer_, sizeof buffer_), 13);
    EXPECT_STREQ(buffer_, "Markdown file");
    Settings().markdown_extensions.clear();
    // Refilled because the earlier copies left their text behind. An empty list is a valid text:
    // it returns 0 but still writes the terminator.
    std::memset(buffer_, kUntouched, sizeof buffer_);
    EXPECT_EQ(CopyPluginInfo(2, buffer_, sizeof buffer_), 0);
    EXPECT_EQ(buffer_[0], '\0');
    EXPECT_TRUE(UntouchedFrom(1));
}

TEST_F(PluginInfo, SupportUsesBothLists) {
    EXPECT_EQ(SupportsFileName("readme.md"), 1);
    // The upper-case extension matches the default list, so letter case does not count.
    EXPECT_EQ(SupportsFileName("index.HTM"), 1);
    EXPECT_EQ(SupportsFileName("notes.txt"), 0);
    Settings().markdown_extensions = "*.txt";
    EXPECT_EQ(SupportsFileName("notes.txt"), 1);
    EXPECT_EQ(SupportsFileName("readme.md"), 0);
}

}  // namespace
}  // namespace vellis
