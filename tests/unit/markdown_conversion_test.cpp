/*
 * Checks the conversion of Markdown to an HTML page, the reading of extension names from a
 * settings list, and the loading of the page into the engine. FromMemory and FromFile describe
 * their bytes as a PictureSource and hand it to Converted, which runs ConvertMarkdown and turns a
 * failure into an empty optional, so a test can compare the result with Page(fragment) in one
 * step. Flag bits choose between a memory block with a byte count and a path with an offset, and
 * the two follow different text rules. The load tests run against a fake engine with shared state,
 * which their fixture resets first.
 */
#include "markdown/markdown_conversion.h"
#include "markdown/markdown_extensions.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "tests/support/fake_engine.h"
#include "tests/support/memory_source.h"
#include "tests/support/temp_folder.h"
#include "tests/support/created_document.h"

namespace vellis {
namespace {

using testing::TempFolder;
using testing::WriteFile;

std::string Page(const std::string& fragment) { return "<html><body>" + fragment + "</body></html>"; }

// The page text, or nothing when the conversion failed.
std::optional<std::string> Converted(const PictureSource& source) {
    const Result<std::string> page = ConvertMarkdown(source);
    if (!page.ok()) return std::nullopt;
    return *page;
}

std::optional<std::string> FromMemory(const std::string& markdown) {
    return Converted(testing::MemorySource(markdown));
}

class MarkdownFile : public ::testing::Test {
protected:
    // Rewrites the same file on each call, so one test can try several contents. The source holds
    // a pointer into path_, a member, so it stays valid for the whole conversion.
    std::optional<std::string> FromFile(const std::string& bytes, intptr_t offset, uint32_t flags = 0) {
        WriteFile(path_, bytes);
        return Converted(PictureSource{path_.c_str(), offset, flags});
    }
    // Must stay declared before path_, whose initialiser uses it: members are initialised in
    // declaration order.
    TempFolder folder_;
    std::string path_ = (folder_ / "doc.md").string();
};

TEST(MarkdownConversion, FramesTheFragment) {
    EXPECT_EQ(FromMemory("# Hi\n"), Page("<h1>Hi</h1>"));
}

TEST(MarkdownConversion, EmptyInputGivesTheBareFrame) {
    EXPECT_EQ(FromMemory(""), "<html><body></body></html>");
    // 12 bytes of opening tags and 14 of closing tags.
    EXPECT_EQ(FromMemory("")->size(), 26u);
}

TEST(MarkdownConversion, MemoryInputReadsExactlyTheCount) {
    // A Ctrl+Z byte does not end memory input (discount itself drops the byte).
    const std::string block = "abc\x1A" "def# not this";
    // The count of 7 takes in a, b, c, 0x1A, d, e and f and stops before the '#'. The literal is
    // split after \x1A because the escape would otherwise swallow the hex digits "def".
    EXPECT_EQ(Converted(PictureSource{block.data(), 7, 1}), Page("<p>abcdef</p>"));
    // Any of the three low flag bits makes memory input.
    EXPECT_EQ(Converted(PictureSource{block.data(), 3, 4}), Page("<p>abc</p>"));
}

TEST(MarkdownConversion, BytesAreNotReencoded) {
    // These bytes are not valid UTF-8 and hold no zero byte, so nothing marks them as another
    // encoding. The fourth byte, 0x7B, is also an ASCII brace and has to pass through as part of
    // its character.
    const std::string shift_jis = "\x93\xfa\x96\x7b\x8c\xea";  // "Japanese" in Shift_JIS
    EXPECT_EQ(FromMemory(shift_jis), Page("<p>" + shift_jis + "</p>"));
    const std::string utf8 = "caf\xc3\xa9";
    EXPECT_EQ(FromMemory(utf8), Page("<p>" + utf8 + "</p>"));
}

TEST(MarkdownConversion, Utf8MarkMovesInFrontOfThePage) {
    // Left where it was, the mark would land inside the body and stand before the '#', so the line
    // would no longer begin with its heading sign.
    EXPECT_EQ(FromMemory("\xEF\xBB\xBF# Title\n"), "\xEF\xBB\xBF" + Page("<h1>Title</h1>"));
    EXPECT_EQ(FromMemory("\xEF\xBB\xBF"), "\xEF\xBB\xBF" + Page(""));
}

// UTF-16 text as bytes in the given order, with a byte-order mark if asked.
std::string Utf16(const std::u16string& text, bool little_endian, bool mark) {
    std::string bytes;
    // Appends one code unit: U+65E5 becomes E5 65 in little-endian order and 65 E5 in big-endian
    // order.
    const auto put = [&](char16_t unit) {
        const char low = static_cast<char>(unit & 0xFF), high = static_cast<char>(unit >> 8);
        bytes += little_endian ? std::string{low, high} : std::string{high, low};
    };
    // The mark goes through the same function as the text, so it comes out as FF FE or FE FF to
    // match the byte order.
    if (mark) put(0xFEFF);
    for (char16_t unit : text) put(unit);
    return bytes;
}

const char kUtf8Mark[] = "\xEF\xBB\xBF";

// The text "# 日本 😀\n\ncaf\u00e9\n" in UTF-16, and its page.
const std::u16string kUtf16Sample = u"# \u65E5\u672C \U0001F600\n\ncaf\u00E9\n";
// The page begins with a UTF-8 mark whether or not the source had a mark of its own. The emoji is
// the surrogate pair D83D DE00 in the sample and must become one four-byte sequence, not two of
// three bytes.
const std::string kUtf16SamplePage =
    kUtf8Mark + Page("<h1>\xE6\x97\xA5\xE6\x9C\xAC \xF0\x9F\x98\x80</h1>\n\n<p>caf\xC3\xA9</p>");

TEST(MarkdownConversion, Utf16InBothByteOrdersBecomesUtf8) {
    for (const bool little_endian : {true, false}) {
        // Without a mark the order has to come from the zero bytes of the ASCII characters: '#' is
        // 23 00 in little-endian order, a zero at an odd offset, and 00 23 in big-endian order, a
        // zero at an even one.
        for (const bool mark : {true, false}) {
            EXPECT_EQ(FromMemory(Utf16(kUtf16Sample, little_endian, mark)), kUtf16SamplePage)
                << (little_endian ? "little-endian" : "big-endian") << (mark ? " with a mark" : "");
        }
    }
}

TEST(MarkdownConversion, TextWithoutTheZeroBytesOfUtf16StaysAsItIs) {
    // The length 4 is given because a literal would otherwise end at its first zero byte. The
    // unpaired surrogate gives 61 00 00 DC 62 00, with zeros at offsets 1, 2 and 5: the odd
    // offsets win, yet the text is left alone because a lone DC00 is no character.
    const struct {
        const char* name;
        std::string bytes;
    } cases[] = {
        // Ideographs only: no zero byte tells the order.
        {"UTF-16 without ASCII", Utf16(u"\u65E5\u672C\u8A9E", true, false)},
        // As many zero bytes at even offsets as at odd ones.
        {"zeros at both offsets", std::string("a\0\0b", 4)},
        {"an unpaired surrogate", Utf16(u"a\xDC00" u"b", true, false)},
    };
    for (const auto& c : cases) {
        const std::optional<std::string> page = FromMemory(c.bytes);
        ASSERT_TRUE(page) << c.name;
        // rfind with position 0 looks at the start alone, so 0 means that the page begins with the
        // mark.
        EXPECT_NE(page->rfind(kUtf8Mark, 0), 0u) << c.name;
    }
}

TEST(MarkdownConversion, NegativeMemorySizeFails) {
    // For memory input the second field is the byte count. Zero is a valid empty text, but a
    // negative count is an error, unlike a negative file offset.
    EXPECT_EQ(Converted(PictureSource{"x", -1, 1}), std::nullopt);
}

// Discount's default feature set, as the pages rely on it (flags 0).
struct FeatureCase {
    const char* name;
    const char* markdown;
    const char* fragment_contains;
    const char* fragment_lacks;
};

class DiscountDefaults : public ::testing::TestWithParam<FeatureCase> {};

TEST_P(DiscountDefaults, Apply) {
    const FeatureCase& c = GetParam();
    const std::optional<std::string> page = FromMemory(c.markdown);
    ASSERT_TRUE(page);
    // Both guards are needed: an empty string is found at position 0 of any page, so the first
    // check would pass without proof and the second would fail each time.
    if (*c.fragment_contains) {
        EXPECT_NE(page->find(c.fragment_contains), std::string::npos) << *page;
    }
    if (*c.fragment_lacks) {
        EXPECT_EQ(page->find(c.fragment_lacks), std::string::npos) << *page;
    }
}

// The name of a case becomes part of its test name, so it has to be unique and free of spaces and
// punctuation.
INSTANTIATE_TEST_SUITE_P(
    Features, DiscountDefaults,
    ::testing::Values(
        FeatureCase{"PipeTableWithAlignment", "a|b\n:-|-:\n1|2\n", "<td style=\"text-align:left;\">1</td>", ""},
        FeatureCase{"StrikeThrough", "~~gone~~\n", "<del>gone</del>", ""},
        FeatureCase{"Superscript", "a^b\n", "<sup>b</sup>", ""},
        FeatureCase{"NoEmphasisInsideWord", "snake_case_name\n", "snake_case_name", "<em>"},
        FeatureCase{"AlphabeticList", "a. one\nb. two\n", "<ol type=\"a\">", ""},
        FeatureCase{"DiscountDefinitionList", "=term=\n    definition\n", "<dt>term</dt>", ""},
        FeatureCase{"ExtraDefinitionListOff", "term\n: definition\n", "", "<dt>"},
        FeatureCase{"TitleBlockTakenOut", "% Title\n% Author\n% Date\n\nbody\n", "<p>body</p>", "Author"},
        FeatureCase{"ClassPseudoProtocol", "[x](class:note)\n", "<span class=\"note\">x</span>", ""},
        FeatureCase{"ImageSize", "![a](p.png =20x10)\n", "width=\"20\"", ""},
        FeatureCase{"CentredParagraph", "->middle<-\n", "<p style=\"text-align:center;\">middle</p>", ""},
        FeatureCase{"RawHtmlPassesThrough", "<span class=\"k\">x</span>\n", "<span class=\"k\">x</span>", ""},
        FeatureCase{"TypographicQuotes", "\"quoted\"\n", "&ldquo;quoted&rdquo;", ""},
        FeatureCase{"FencedCodeOff", "```\ncode\n```\n", "", "<pre>"},
        FeatureCase{"NoAutolinkForBareAddress", "see http://example.org now\n", "", "<a href"},
        FeatureCase{"DashInTagNameIsNotATag", "<my-tag>x</my-tag>\n", "&lt;my-tag>", ""},
        FeatureCase{"StyleBlockLeftOut", "<style>p{color:red}</style>\n\ntext\n", "<p>text</p>", "<style>"},
        FeatureCase{"NoTableOfContentsAnchors", "# Head\n", "<h1>Head</h1>", "id="}),
    [](const ::testing::TestParamInfo<FeatureCase>& info) { return std::string(info.param.name); });

// Each extension that a settings list may name, shown by a text that it
// changes: the fragment holds `shows` with it and not without it.
struct ExtensionCase {
    const char* name;
    const char* markdown;
    const char* shows;
};

// A `shows` text must be missing from the default page too. For "a^b" the default gives
// a<sup>b</sup>, which does not contain "a^b", so finding it proves that the extension took
// effect.
const ExtensionCase kExtensionCases[] = {
    {"fenced_code", "```c\nint x;\n```\n", "<pre><code class=\"c\">int x;"},
    {"autolink", "see https://example.org now\n", "<a href=\"https://example.org\">"},
    {"footnotes", "text[^1]\n\n[^1]: the note\n", "class=\"footnotes\""},
    {"github_tags", "<my-tag>x</my-tag>\n", "<my-tag>x</my-tag>"},
    {"no_smartypants", "\"quoted\" -- text...\n", "<p>\"quoted\" -- text...</p>"},
    {"toc", "# Head\n", "<h1 id=\"Head\">"},
    {"definition_lists", "term\n: definition\n", "<dt>term</dt>"},
    {"explicit_lists", "1. one\n\n* two\n", "<ul>"},
    {"no_superscript", "a^b\n", "a^b"},
    {"no_alpha_lists", "a. one\nb. two\n", "<p>a. one"},
    {"no_title_block", "% Title\n% Author\n% Date\n\nbody\n", "Author"},
};

TEST(MarkdownExtensions, EachNamedExtensionChangesItsText) {
    // Goes by the known extensions and not by the table, so a newly added extension fails here
    // until it gets a row.
    for (const MarkdownExtension& extension : KnownMarkdownExtensions()) {
        const auto row = std::find_if(std::begin(kExtensionCases), std::end(kExtensionCases),
                                      [&](const ExtensionCase& c) { return std::string(c.name) == extension.name; });
        // Has to end the test at once, since the lines below dereference row.
        ASSERT_NE(row, std::end(kExtensionCases)) << extension.name << " has no case";
        const PictureSource source{row->markdown, static_cast<intptr_t>(std::strlen(row->markdown)), 1};
        const Result<std::string> with = ConvertMarkdown(source, ChooseMarkdownExtensions(row->name).flags);
        const Result<std::string> without = ConvertMarkdown(source);
        ASSERT_TRUE(with.ok() && without.ok()) << row->name;
        EXPECT_NE(with->find(row->shows), std::string::npos) << row->name << ": " << *with;
        EXPECT_EQ(without->find(row->shows), std::string::npos) << row->name << ": " << *without;
    }
}

TEST(MarkdownExtensions, ListsTakeNamesInAnyCaseAndSetUnknownOnesAside) {
    // Covers the separators as well: blanks and tabs around a name are trimmed, and the empty item
    // between two commas is neither a flag nor an unknown name.
    const MarkdownExtensionChoice choice = ChooseMarkdownExtensions(" Fenced_Code,,autolink , sparkles,\tfootnotes");
    EXPECT_EQ(choice.flags, ChooseMarkdownExtensions("fenced_code").flags | ChooseMarkdownExtensions("autolink").flags |
                                ChooseMarkdownExtensions("footnotes").flags);
    EXPECT_EQ(choice.unknown, std::vector<std::string>{"sparkles"});
    EXPECT_EQ(ChooseMarkdownExtensions("").flags, 0u);
    // Unknown names keep the order of the list.
    EXPECT_EQ(ChooseMarkdownExtensions("nothing, known").unknown, (std::vector<std::string>{"nothing", "known"}));
}

TEST_F(MarkdownFile, ReadsFromTheOffset) {
    // "skip this" is 9 bytes long, so reading starts at the '#'.
    EXPECT_EQ(FromFile("skip this# Title\n", 9), Page("<h1>Title</h1>"));
}

TEST_F(MarkdownFile, ReadsCrLfAsLf) {
    EXPECT_EQ(FromFile("line one\r\nline two\r\n", 0), Page("<p>line one\nline two</p>"));
}

TEST_F(MarkdownFile, CtrlZEndsTheText) {
    // The opposite of memory input, where the same byte does not end the text.
    EXPECT_EQ(FromFile("kept\x1A" "dropped\n", 0), Page("<p>kept</p>"));
}

TEST_F(MarkdownFile, OffsetAtOrPastTheEndGivesAnEmptyPage) {
    EXPECT_EQ(FromFile("abc", 3), Page(""));
    // An offset beyond the end counts as nothing left to read and not as a failure.
    EXPECT_EQ(FromFile("abc", 1000), Page(""));
}

TEST_F(MarkdownFile, NegativeOffsetReadsFromTheStart) {
    EXPECT_EQ(FromFile("whole\n", -5), Page("<p>whole</p>"));
}

TEST_F(MarkdownFile, HigherFlagBitsStillMeanFileInput) {
    // The value has its three low bits clear, and those bits alone select memory input.
    EXPECT_EQ(FromFile("# T\n", 0, 0xFFFFFFF8u), Page("<h1>T</h1>"));
}

TEST_F(MarkdownFile, Utf8MarkAtTheOffsetMovesInFront) {
    // The mark is looked for where reading starts, here after "xx", and not at the start of the
    // file.
    EXPECT_EQ(FromFile("xx\xEF\xBB\xBF# T\n", 2), "\xEF\xBB\xBF" + Page("<h1>T</h1>"));
    // Two of the three bytes are no mark, so they stay in the text.
    EXPECT_EQ(FromFile("\xEF\xBB", 0), Page("<p>\xEF\xBB</p>"));
}

TEST_F(MarkdownFile, Utf16FilesBecomeUtf8) {
    for (const bool little_endian : {true, false}) {
        for (const bool mark : {true, false}) {
            EXPECT_EQ(FromFile(Utf16(kUtf16Sample, little_endian, mark), 0), kUtf16SamplePage)
                << (little_endian ? "little-endian" : "big-endian") << (mark ? " with a mark" : "");
        }
    }
    // From the offset on; the bytes before it are not looked at.
    EXPECT_EQ(FromFile(std::string(3, '\0') + Utf16(kUtf16Sample, true, true), 3), kUtf16SamplePage);
}

// The text-mode rules apply to the characters, not to bytes that happen to
// be CR, LF or 0x1A: U+4E1A is "1A 4E" in little-endian, U+0D15 followed by a
// line end holds "0D 0A".
TEST_F(MarkdownFile, TextModeRulesApplyToUtf16Characters) {
    // Dropping a byte 0D on its own would shift the pairs after it by one byte. Decoding therefore
    // comes first; then CR LF becomes LF, and the character U+001A ends the text before "gone".
    EXPECT_EQ(FromFile(Utf16(u"a\u4E1Ab\r\nc\u0D15\nd\x1A" u"gone", true, true), 0),
              kUtf8Mark + Page("<p>a\xE4\xB8\x9A" "b\nc\xE0\xB4\x95\nd</p>"));
}

TEST_F(MarkdownFile, MissingFileFails) {
    // The temporary string behind c_str() lives until the end of the full expression, which covers
    // the conversion.
    EXPECT_EQ(Converted(PictureSource{(folder_ / "none.md").string().c_str(), 0, 0}), std::nullopt);
}

class MarkdownLoad : public ::testing::Test {
protected:
    // The fake's log and script outlast a test, so leftovers would otherwise reach the next one.
    void SetUp() override { testing::ResetFakeEngine(); }
};

TEST_F(MarkdownLoad, HandsThePageWithItsTerminatorToTheEngine) {
    HtmlDocument slot;
    const std::string markdown = "";
    ASSERT_TRUE(LoadMarkdownDocument(PictureSource{markdown.data(), 0, 1}, slot));
    // 26 bytes of page and the terminator. The explicit length keeps the final zero byte in the
    // expected string.
    EXPECT_EQ(testing::FakeEngine().loaded_bytes, std::string("<html><body></body></html>\0", 27));
    EXPECT_NE(slot, nullptr);
}

TEST_F(MarkdownLoad, FileInputGivesTheFileAsBaseOfTheStream) {
    TempFolder folder;
    const std::string path = (folder / "doc.md").string();
    testing::WriteFile(path, "![picture](picture.png)\n");
    HtmlDocument slot;
    ASSERT_TRUE(LoadMarkdownDocument(PictureSource{path.c_str(), 0, 0}, slot));
    EXPECT_EQ(testing::FakeEngine().stream_base, path);
    const std::vector<std::string>& log = testing::FakeEngine().log;
    // Guards the indexing below.
    ASSERT_EQ(log.size(), 3u);
    EXPECT_EQ(log[1], "stream base " + path);  // before the load, which resolves references
    EXPECT_EQ(log[2].rfind("load stream ", 0), 0u);

    testing::ResetFakeEngine();
    // The slot still holds the first document, so this load also covers a slot that is already
    // filled. Memory input has no path, hence the empty base.
    ASSERT_TRUE(LoadMarkdownDocument(PictureSource{"text", 4, 1}, slot));
    EXPECT_EQ(testing::FakeEngine().stream_base, "");
}

TEST_F(MarkdownLoad, FailedConversionLeavesTheSlotAndEngineAlone) {
    TempFolder folder;
    HtmlDocument slot = testing::CreatedDocumentOrNull();
    EngineDocument* before = slot.get();
    // Drops what was logged up to here, so an empty log at the end means that the failed load did
    // not touch the engine.
    testing::FakeEngine().log.clear();
    const std::string missing = (folder / "none.md").string();
    EXPECT_FALSE(LoadMarkdownDocument(PictureSource{missing.c_str(), 0, 0}, slot));
    EXPECT_EQ(slot.get(), before);
    EXPECT_TRUE(testing::FakeEngine().log.empty());
}

TEST_F(MarkdownLoad, FailedEngineLoadKeepsTheNewDocument) {
    testing::FakeEngine().script.load_fails = true;
    HtmlDocument slot;
    // The document is put in the slot before the engine's load can fail, so a filled slot is no
    // sign of success; the return value is.
    EXPECT_FALSE(LoadMarkdownDocument(PictureSource{"# x", 3, 1}, slot));
    EXPECT_NE(slot, nullptr);
}

}  // namespace
}  // namespace vellis
