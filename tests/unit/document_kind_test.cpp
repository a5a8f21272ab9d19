/*
 * Checks how a picture source is judged to be HTML or Markdown. A file name is compared with the
 * HTML extension list in Settings(), and one that does not match is expected to be Markdown; bytes
 * in memory are searched for HTML markers within a window at their start. Two tables drive the
 * extension matching and the byte search case by case. Settings() is shared between tests, so the
 * KindDecision fixture resets both lists before each of its tests.
 */
#include "settings/document_kind.h"

#include <gtest/gtest.h>

#include <string>

#include "base/plugin_info_table.h"
#include "settings/plugin_settings.h"
#include "tests/support/memory_source.h"

namespace vellis {
namespace {

// The name field becomes part of the test's name, so within a table it must be unique and hold
// only letters, digits or underscores.
struct MatchCase {
    const char* name;
    const char* file_name;
    const char* list;
    bool matches;
};

class ExtensionMatch : public ::testing::TestWithParam<MatchCase> {};

TEST_P(ExtensionMatch, Decides) {
    const MatchCase& c = GetParam();
    EXPECT_EQ(MatchesExtensionList(c.file_name, c.list), c.matches)
        << "name '" << c.file_name << "' list '" << c.list << "'";
}

const char* const kMarkdown = kDefaultMarkdownExtensions;
const char* const kHtml = kDefaultHtmlExtensions;

// The expected results fix these rules: entries are split at semicolons and count from their last
// dot. *.tar.gz therefore accepts data.gz, and .md,.mkd is one entry that accepts .mkd alone.
// Blanks stay in an entry, harmless before its dot but part of the suffix after it. The name has
// to be longer than the suffix, so .md fails where x.md passes.
INSTANTIATE_TEST_SUITE_P(
    Rules, ExtensionMatch,
    ::testing::Values(
        MatchCase{"UpperCaseName", "a.MD", "*.md", true},
        MatchCase{"LongEntryOfDefaultList", "A.Markdown", kMarkdown, true},
        MatchCase{"NameAsLongAsSuffix", ".md", "*.md", false},
        MatchCase{"ShortestMatchingName", "x.md", "*.md", true},
        MatchCase{"DirectoryPartIgnored", "C:\\docs\\readme.md", "*.md", true},
        MatchCase{"DotInDirectoryOnly", "C:\\docs.md\\readme", "*.md", false},
        MatchCase{"MdownInDefaults", "notes.mdown", kMarkdown, true},
        MatchCase{"DownInNeitherListMarkdown", "notes.down", kMarkdown, false},
        MatchCase{"DownInNeitherListHtml", "notes.down", kHtml, false},
        MatchCase{"EntryWithoutDot", "x.md", "md", false},
        MatchCase{"OnlyStar", "x.md", "*", false},
        MatchCase{"PrefixBeforeDotIgnored", "x.md", "abc.md", true},
        MatchCase{"QuestionMarkPrefix", "readme.md", "?.md", true},
        MatchCase{"TarGzMatchesAnyGz", "data.gz", "*.tar.gz", true},
        MatchCase{"TarGzWholeName", "data.tar.gz", "*.tar.gz", true},
        MatchCase{"CommaListSecondCandidate", "x.mkd", ".md,.mkd", true},
        MatchCase{"CommaListFirstPartIsNoEntry", "x.md", ".md,.mkd", false},
        MatchCase{"BlankBeforeEntryHarmless", "x.mkd", "*.md; *.mkd", true},
        MatchCase{"TrailingBlankBelongsToCandidate", "x.md", "*.md ;*.mkd", false},
        MatchCase{"BareDotMatchesNameEndingInDot", "ab.", "*.", true},
        MatchCase{"BareDotNeedsTwoCharacters", ".", "*.", false},
        MatchCase{"EmptyList", "x.md", "", false},
        MatchCase{"HtmlUpperCase", "page.HTML", kHtml, true},
        MatchCase{"TxtInNeither", "page.txt", kHtml, false}),
    [](const ::testing::TestParamInfo<MatchCase>& info) { return std::string(info.param.name); });

class KindDecision : public ::testing::Test {
protected:
    void SetUp() override {
        Settings().markdown_extensions = kDefaultMarkdownExtensions;
        Settings().html_extensions = kDefaultHtmlExtensions;
    }
    static DocumentKind OfMemory(const std::string& bytes) {
        return DecideDocumentKind(testing::MemorySource(bytes));
    }
    static DocumentKind OfFile(const char* name, uint32_t flags = 0) {
        return DecideDocumentKind(PictureSource{name, 0, flags});
    }
};

// The Markdown list plays no part here: page.txt is in neither default list and is still Markdown.
TEST_F(KindDecision, FileInputGoesByHtmlListOnly) {
    EXPECT_EQ(OfFile("page.HTML"), DocumentKind::Html);
    EXPECT_EQ(OfFile("page.txt"), DocumentKind::Markdown);
    EXPECT_EQ(OfFile("readme.md"), DocumentKind::Markdown);
    // Higher flag bits do not make file input into memory input.
    EXPECT_EQ(OfFile("page.htm", 0xFFFFFFF8u), DocumentKind::Html);
}

TEST_F(KindDecision, WideNamesFollowTheSameRules) {
    const auto of_wide = [](const char16_t* name) {
        // The narrow name stays null, so the answer has to come from wide_file_name.
        PictureSource source{nullptr, 0, 0};
        source.wide_file_name = name;
        return DecideDocumentKind(source);
    };
    EXPECT_EQ(of_wide(u"\u30da\u30fc\u30b8 \U0001F600.HTML"), DocumentKind::Html);
    EXPECT_EQ(of_wide(u"\u6587\u66f8.htm"), DocumentKind::Html);
    EXPECT_EQ(of_wide(u"\u6587\u66f8.md"), DocumentKind::Markdown);
    EXPECT_EQ(of_wide(u".html"), DocumentKind::Markdown);  // a name must be longer than its suffix
    EXPECT_TRUE(MatchesExtensionList(u"\u00e9t\u00e9.MarkDown", kDefaultMarkdownExtensions));
    EXPECT_FALSE(MatchesExtensionList(u"notes.md.txt", kDefaultMarkdownExtensions));
}

TEST_F(KindDecision, FileInputFollowsChangedList) {
    Settings().html_extensions = "*.xhtml";
    EXPECT_EQ(OfFile("page.html"), DocumentKind::Markdown);
    EXPECT_EQ(OfFile("page.xhtml"), DocumentKind::Html);
}

struct SniffCase {
    const char* name;
    // A std::string carries its own length, which keeps the zero bytes that some cases contain.
    std::string bytes;
    DocumentKind kind;
};

// KindDecision already derives from ::testing::Test, so only the parameter interface is added;
// TestWithParam would bring in Test a second time.
class Sniffing : public KindDecision, public ::testing::WithParamInterface<SniffCase> {};

TEST_P(Sniffing, Decides) { EXPECT_EQ(OfMemory(GetParam().bytes), GetParam().kind); }

// Puts marker at byte offset position after a run of x, then pads with y up to total. A block
// already that long is left alone: position 4092 and a five-byte marker make 4097 bytes, so a
// total of 4097 adds no padding.
std::string At(std::size_t position, const std::string& marker, std::size_t total) {
    std::string block(position, 'x');
    block += marker;
    if (block.size() < total) block.resize(total, 'y');
    return block;
}

// The window is 4096 bytes. A five-byte marker at 4091 fills bytes 4091 to 4095 and counts; at
// 4092 its last byte is 4096, just outside, in the longer and the shorter block alike. Letter case
// is ignored but spacing is not, so a second blank before href hides the link. The UTF-16 case
// passes its length of 12, as the string would otherwise end at the literal's first zero.
INSTANTIATE_TEST_SUITE_P(
    Rules, Sniffing,
    ::testing::Values(
        SniffCase{"Empty", "", DocumentKind::Markdown},
        SniffCase{"DoctypeInCapitals", "<!DOCTYPE HTML>\n<p>x", DocumentKind::Html},
        SniffCase{"MixedCaseHtmlAt100", At(100, "<HtMl>", 200), DocumentKind::Html},
        SniffCase{"MarkerEndsAtLastByteOfWindow", At(4091, "<html", 8000), DocumentKind::Html},
        SniffCase{"MarkerEndsJustPastWindow", At(4092, "<html", 8000), DocumentKind::Markdown},
        SniffCase{"MarkerPastWindowInSmallerBlock", At(4092, "<html", 4097), DocumentKind::Markdown},
        SniffCase{"HeaderElementStartsWithHead", "<header>x</header>", DocumentKind::Html},
        SniffCase{"InlineTableInMarkdown", "# Title\n\n<table><tr><td>1</td></tr></table>", DocumentKind::Html},
        SniffCase{"TwoBlanksBeforeHref", "see <a  href=\"x\">", DocumentKind::Markdown},
        SniffCase{"BlankBeforeEquals", "see <a href =\"x\">", DocumentKind::Markdown},
        SniffCase{"LinkMarker", "see <A HREF=\"x\">", DocumentKind::Html},
        SniffCase{"ZeroBytesBeforeMarker", std::string(50, '\0') + "<html>", DocumentKind::Html},
        SniffCase{"Utf16Text", std::string("<\0h\0t\0m\0l\0>\0", 12), DocumentKind::Markdown},
        SniffCase{"EveryOtherMarker", "<title><script><style>", DocumentKind::Html},
        SniffCase{"PlainMarkdown", "# Heading\n\n* item\n", DocumentKind::Markdown}),
    [](const ::testing::TestParamInfo<SniffCase>& info) { return std::string(info.param.name); });

TEST_F(KindDecision, MemoryBlockIsNotModified) {
    std::string block = "<HTML><BODY>";
    const std::string before = block;
    OfMemory(block);
    EXPECT_EQ(block, before);
}

TEST_F(KindDecision, NothingPastTheWindowIsRead) {
    // The block is exactly 4096 readable bytes; a read beyond would be caught
    // by the sanitizers natively.
    std::string block(kSniffWindow, 'a');
    // The stated size of 1 << 30 is far beyond the real block, so only the window can stop the
    // read.
    EXPECT_EQ(DecideDocumentKind(PictureSource{block.data(), 1 << 30, 1}), DocumentKind::Markdown);
}

}  // namespace
}  // namespace vellis
