/*
 * Pins down how INI text is parsed, looked up, edited and written back, and how the profile
 * functions read and write such files. The document tests work on strings alone: they parse,
 * perhaps set a value, then compare a lookup or the whole serialised text, so an unwanted change
 * to another line fails too. The profile tests go through real files in a temporary folder of
 * their own.
 */
#include "platform/posix/ini_document.h"

#include <gtest/gtest.h>

#include "platform/profile.h"
#include "tests/support/temp_folder.h"

namespace vellis::platform {
namespace {

TEST(IniDocument, NamesCompareWithoutCaseAndBlanksAreTrimmed) {
    const IniDocument ini = IniDocument::Parse("[Vellis]\r\n  Initial_Width =  1024 \r\n");
    EXPECT_EQ(ini.Find("vellis", "initial_width"), "1024");
    EXPECT_EQ(ini.Find("vellis", "missing"), std::nullopt);
    EXPECT_EQ(ini.Find("other", "initial_width"), std::nullopt);
}

TEST(IniDocument, FirstOfRepeatedKeysWins) {
    const IniDocument ini = IniDocument::Parse("[s]\nk=1\nk=2\n");
    EXPECT_EQ(ini.Find("s", "k"), "1");
}

TEST(IniDocument, CommentsAndKeysBeforeAnySectionAreNotInTheSection) {
    // Neither line may count: k=0 comes before the section opens, and ;k=1 is a comment inside it.
    const IniDocument ini = IniDocument::Parse("k=0\n[s]\n;k=1\n");
    EXPECT_EQ(ini.Find("s", "k"), std::nullopt);
}

TEST(IniDocument, SetReplacesInPlaceAndKeepsEverythingElse) {
    IniDocument ini = IniDocument::Parse("; top\n[a]\nx=1\n\n[s]\nk=old\nother = kept\n\n[b]\ny=2\n");
    // The lookup ignores case, yet the written line takes the caller's spelling: k=old becomes
    // K=new, while the header stays [s].
    ini.Set("S", "K", "new");
    EXPECT_EQ(ini.Serialise(), "; top\n[a]\nx=1\n\n[s]\nK=new\nother = kept\n\n[b]\ny=2\n");
}

TEST(IniDocument, SetAddsKeyAfterLastLineOfSection) {
    IniDocument ini = IniDocument::Parse("[s]\nk=1\n\n[b]\ny=2\n");
    // The new key goes after k=1, not after the blank line, so the gap before [b] survives.
    ini.Set("s", "n", "3");
    EXPECT_EQ(ini.Serialise(), "[s]\nk=1\nn=3\n\n[b]\ny=2\n");
}

TEST(IniDocument, SetAddsSectionAtTheEnd) {
    IniDocument ini = IniDocument::Parse("[a]\nx=1\n");
    ini.Set("vellis", "k", "v");
    EXPECT_EQ(ini.Serialise(), "[a]\nx=1\n[vellis]\nk=v\n");
    IniDocument empty = IniDocument::Parse("");
    empty.Set("vellis", "k", "v");
    EXPECT_EQ(empty.Serialise(), "[vellis]\nk=v\n");
}

TEST(IniDocument, KeepsWindowsLineEnds) {
    IniDocument ini = IniDocument::Parse("[s]\r\nk=1\r\n");
    ini.Set("s", "k", "2");
    EXPECT_EQ(ini.Serialise(), "[s]\r\nk=2\r\n");
}

TEST(IniDocument, ValuesWithEdgeBlanksOrQuotesReadBackUnchanged) {
    // Each value is written to an empty document, serialised and parsed again. The empty string
    // must come back as a present but empty value, not as a missing key.
    for (const std::string value : {" *.md; *.txt", "*.md ", "\"quoted\"", "", "a=b", "\"", "plain"}) {
        IniDocument ini = IniDocument::Parse("");
        ini.Set("s", "k", value);
        EXPECT_EQ(IniDocument::Parse(ini.Serialise()).Find("s", "k"), value) << "[" << value << "]";
    }
}

struct IntCase {
    const char* text;
    int value;
};

TEST(ProfileReadInt, ConvertsLikeThePlatform) {
    testing::TempFolder folder;
    const std::string file = (folder / "x.ini").string();
    // Digits are read up to the first other character, so "12px" is 12 and "px" is 0 rather than
    // the default. "0x10" is read as hexadecimal, and 4294967297, which is 2^32 + 1, wraps to 1.
    // Only the empty value falls back to 99.
    const IntCase cases[] = {{"1024", 1024}, {"-300", -300}, {"+7", 7},      {"  42", 42},
                             {"12px", 12},   {"px", 0},      {"0x10", 16},   {"4294967297", 1},
                             {"", 99}};
    for (const IntCase& c : cases) {
        testing::WriteFile(file, std::string("[s]\nk=") + c.text + "\n");
        EXPECT_EQ(ProfileReadInt("s", "k", 99, file.c_str()), c.value) << "'" << c.text << "'";
    }
    EXPECT_EQ(ProfileReadInt("s", "k", 99, (folder / "missing.ini").string().c_str()), 99);
}

TEST(ProfileReadString, CutsAndCountsLikeThePlatform) {
    testing::TempFolder folder;
    const std::string file = (folder / "x.ini").string();
    testing::WriteFile(file, "[s]\nk=abcdef\n");
    // The filler shows which bytes a call leaves alone.
    char buffer[8] = {'#', '#', '#', '#', '#', '#', '#', '#'};
    // A size of 4 holds three characters and the terminator; the count returned leaves the
    // terminator out.
    EXPECT_EQ(ProfileReadString("s", "k", "default", buffer, 4, file.c_str()), 3u);
    // Five bytes are compared by length, so the check looks past the terminator and finds
    // buffer[4] untouched.
    EXPECT_EQ(std::string(buffer, 5), std::string("abc\0#", 5));
    EXPECT_EQ(ProfileReadString("s", "missing", "dflt", buffer, 8, file.c_str()), 4u);
    EXPECT_STREQ(buffer, "dflt");
    // The exact fit: six characters and the terminator in 7 bytes, with nothing cut.
    EXPECT_EQ(ProfileReadString("s", "k", "", buffer, 7, file.c_str()), 6u);
    EXPECT_STREQ(buffer, "abcdef");
}

TEST(ProfileWriteString, CreatesFileAndSection) {
    testing::TempFolder folder;
    const std::string file = (folder / "new.ini").string();
    ASSERT_TRUE(ProfileWriteString("vellis", "initial_width", "800", file.c_str()));
    EXPECT_EQ(testing::ReadFile(file), "[vellis]\ninitial_width=800\n");
}

}  // namespace
}  // namespace vellis::platform
