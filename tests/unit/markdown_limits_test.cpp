// Markdown text within what discount can take: nesting cut down before it
// sees the text, a stack sized for the text's lines, and too many lines
// refused.
#include "markdown/markdown_limits.h"

#include <gtest/gtest.h>

#include <string>

#include "markdown/markdown_conversion.h"
#include "platform/worker_thread.h"
#include "tests/support/memory_source.h"
#include "tests/support/repeated_text.h"

namespace vellis {
namespace {

using testing::Repeated;
using testing::Occurrences;

const std::size_t kMost = kMaxMarkdownNesting;

// An empty optional means that nothing had to be changed and the caller's own text stands.
TEST(MarkdownLimits, TextsWithinTheLimitsAreKept) {
    // Two columns of indentation stand for one level and a tab for four columns, so 2 * kMost
    // spaces and kMost / 2 tabs both reach the limit exactly. A '*' or "1." opens a list item when
    // a blank follows, which is why 5000 of them in a row count as no nesting.
    const struct {
        const char* name;
        std::string text;
    } cases[] = {
        {"a document", "# Title\n\n> quote\n> > deeper\n\n* item\n  * nested\n    1. ordered\n\n    code\n"},
        {"nesting at the limit", Repeated("> ", kMost) + "x\n" + Repeated("* ", kMost) + "y\n"},
        {"indentation at the limit", std::string(2 * kMost, ' ') + "* x\n" + std::string(kMost / 2, '\t') + "y"},
        {"markers that are not followed by a blank", Repeated("*", 5000) + "\n" + Repeated("1.", 5000) + "\n"},
        {"no text", ""},
    };
    for (const auto& c : cases) EXPECT_EQ(KeepMarkdownWithinNesting(c.text), std::nullopt) << c.name;
}

TEST(MarkdownLimits, DeepLinesKeepTheirFirstLevelsAndTheirText) {
    const std::string kept_quotes = Repeated(">", kMost);
    // Cutting works line by line, so "next" is untouched. A "1. > " holds two levels, an ordinal
    // and a quote, so kMost / 2 of them remain. Tabs that are cut come back as spaces. One blank
    // parts the last kept '>' from the text: "> deep" keeps its own, and ">deep" between the
    // fences gains one.
    const struct {
        const char* name;
        std::string text;
        std::string expected;
    } cases[] = {
        {"quotes", Repeated(">", 100000) + " deep\nnext\n", kept_quotes + " deep\nnext\n"},
        {"spaced quotes", Repeated("> ", 1000) + "deep", Repeated("> ", kMost) + "deep"},
        {"bullets", Repeated("* ", 10000) + "deep\n", Repeated("* ", kMost) + "deep\n"},
        {"ordinals and quotes", Repeated("1. > ", 1000) + "deep", Repeated("1. > ", kMost / 2) + "deep"},
        {"indentation", std::string(100000, ' ') + "- deep\n", std::string(2 * kMost, ' ') + "- deep\n"},
        {"tabs", std::string(1000, '\t') + "deep", std::string(2 * kMost, ' ') + "deep"},
        {"between fences, which discount does not take", "```\n" + Repeated(">", 500) + "deep\n```",
         "```\n" + kept_quotes + " deep\n```"},
    };
    for (const auto& c : cases) {
        const std::optional<std::string> kept = KeepMarkdownWithinNesting(c.text);
        ASSERT_TRUE(kept) << c.name;
        EXPECT_EQ(*kept, c.expected) << c.name;
    }
}

TEST(MarkdownLimits, LinesAndRunsOfEmphasisMarksAreMeasured) {
    // A line end closes a line, so "a\n" is one line and "a\n\nb" is three. The run is the longest
    // stretch of one and the same mark: "*_*_*_" gives 1 because the marks alternate, and
    // "x****\n**" gives 4, not 6, because the line end breaks the run.
    const struct {
        const char* text;
        std::size_t lines, run;
    } cases[] = {
        {"", 0, 0}, {"a", 1, 0}, {"a\n", 1, 0}, {"a\n\nb", 3, 0}, {"\r\n\r\n", 2, 0},
        {"**a** ___b___", 1, 3}, {"*_*_*_", 1, 1}, {"x****\n**", 2, 4},
    };
    for (const auto& c : cases) {
        const MarkdownMeasure measure = MeasureMarkdown(c.text);
        EXPECT_EQ(measure.lines, c.lines) << c.text;
        EXPECT_EQ(measure.emphasis_run, c.run) << c.text;
    }
}

TEST(MarkdownLimits, BlankLinesLoseTheirSpaces) {
    using namespace std::string_literals;
    // Quote marks before the blanks stay, while the blanks and a CR behind them go, so ">     "
    // becomes ">". A lone "*" counts as text and keeps its line as it is. The result is empty only
    // where the text needs no change: "   " turns into "", but "" itself gives no result.
    const struct {
        std::string text;
        std::optional<std::string> expected;
    } cases[] = {
        {"=term=\n    ", "=term=\n"},
        {"=term=\n    \n\t\r\n", "=term=\n\n\n"},
        {"=term=\n\0\0  \x01 "s, "=term=\n"},  // discount drops control characters
        {"=term=\n \x7f  \n", "=term=\n\n"},      // and DEL
        {"=term=\n    \npara\n", "=term=\n\npara\n"},
        {"> =term=\n>     \n > >  \n", "> =term=\n>\n > >\n"},  // blank within its quote
        {"=term=\n    \n\xff b\n\n c", "=term=\n\n"},     // discount reads no further than a byte 0xFF
        {"=term=\n\xff    \n", "=term=\n"},
        {"text  \n", std::nullopt},  // the spaces of a line with text are its own
        {"> quote  \n*   \n", std::nullopt},
        {"text\n\n\n", std::nullopt},
        {"    code\n", std::nullopt},
        {"   ", ""},
        {"", std::nullopt},
    };
    // Compares optionals, so a row fails both when a change is missed and when an unchanged text
    // is returned as a copy.
    for (const auto& c : cases) EXPECT_EQ(WithBlankLinesEmptied(c.text), c.expected) << c.text;
}

// discount dropped the term of each, and lost the memory of its lines.
TEST(MarkdownLimits, DefinitionTermsBeforeBlankLinesAreKept) {
    const char* const texts[] = {
        "=term=\n      \n",
        "> =term=\n>     \n\nafter\n",
        "=first=\n=term=\n    \n\n<div>\nx\n</div>\n",
    };
    // Goes through the whole conversion, so the terms have to survive in the finished page and not
    // just in the text with its blank lines emptied.
    for (const char* text : texts) {
        const std::string markdown = text;
        const Result<std::string> page = ConvertMarkdown(testing::MemorySource(markdown));
        ASSERT_TRUE(page.ok()) << text;
        EXPECT_NE(page->find("term"), std::string::npos) << text << " gives " << *page;
    }
}

// Conversion on a host thread with a small stack (128 KB): discount's
// recursion runs on a thread of its own.
Result<std::string> ConvertOnSmallStack(const std::string& markdown) {
    // Starts as a failure, so a callback that did not run shows up as "not run" in the caller's
    // check.
    Result<std::string> page(FailureReason::Internal, "not run");
    // The callback writes to the local page by reference, so this relies on the thread being
    // finished when RunWithStack returns.
    EXPECT_TRUE(platform::RunWithStack(128 << 10, [&]() noexcept {
        page = ConvertMarkdown(testing::MemorySource(markdown));
    }));
    return page;
}

TEST(MarkdownConversionLimits, DeepNestingConvertsToItsFirstLevels) {
    const struct {
        const char* name;
        std::string markdown;
        std::string element;
    } cases[] = {
        {"100,000 nested quotes", Repeated(">", 100000) + " deep\n", "<blockquote>"},
        {"10,000 nested list items", Repeated("* ", 10000) + "deep\n", "<ul>"},
        {"list items nested by indentation", [] {
             std::string text;
             // Each item is indented two spaces more than the one before, from none at level 0 to
             // 598 at level 299, so the depth comes from indentation alone.
             for (int level = 0; level < 300; ++level) text += std::string(2 * level, ' ') + "* deep\n";
             return text;
         }(), "<ul>"},
    };
    for (const auto& c : cases) {
        const Result<std::string> page = ConvertOnSmallStack(c.markdown);
        ASSERT_TRUE(page.ok()) << c.name;
        // The upper bound shows that the nesting was cut, the lower one that the first levels
        // survived. A range is used because the number of elements need not equal the number of
        // levels kept.
        EXPECT_LE(Occurrences(*page, c.element), 2 * kMost) << c.name;
        EXPECT_GE(Occurrences(*page, c.element), kMost / 2) << c.name;
        EXPECT_NE(page->find("deep"), std::string::npos) << c.name;
    }
}

// Each needs 300 KB of stack or more (see markdown_limits.h).
TEST(MarkdownConversionLimits, ManyBlocksAndLinesConvertOnAnySmallStack) {
    // The counts are exact, so a block lost on the way is noticed. Lines without a blank line
    // between them form one paragraph, hence a single "<p>" for 30,000 lines. The 40,000 asterisks
    // on either side pair up two by two into 20,000 "<strong>" elements.
    const struct {
        const char* name;
        std::string markdown;
        std::size_t elements;
        std::string element;
    } cases[] = {
        {"20,000 paragraphs", Repeated("a\n\n", 20000), 20000, "<p>"},
        {"a paragraph of 30,000 lines", Repeated("a\n", 30000), 1, "<p>"},
        {"20,000 list items", Repeated("* a\n", 20000), 20000, "<li>"},
        {"40,000 emphasis marks on either side", std::string(40000, '*') + "a" + std::string(40000, '*'), 20000,
         "<strong>"},
    };
    for (const auto& c : cases) {
        const Result<std::string> page = ConvertOnSmallStack(c.markdown);
        ASSERT_TRUE(page.ok()) << c.name;
        EXPECT_EQ(Occurrences(*page, c.element), c.elements) << c.name;
    }
}

// A fuzzer's find: discount dropped the term and leaked both lines.
TEST(MarkdownConversionLimits, ATermThatIndentedBlankLinesEndIsKept) {
    const std::string cases[] = {"=term=\n    ", "=a=\n=b=\n\t\n", "% Title\n% Date\n\n=te@rm=\n    ",
                                 "%\n\n=te@rm=\n\x01\x02\x03    "};  // as the fuzzer found them
    for (const std::string& markdown : cases) {
        const Result<std::string> page = ConvertMarkdown(testing::MemorySource(markdown));
        ASSERT_TRUE(page.ok()) << markdown;
        // The rows have different terms, so the check looks for the '=' that their term lines
        // share.
        EXPECT_NE(page->find("="), std::string::npos) << markdown << ": " << *page;
    }
}

TEST(MarkdownConversionLimits, TextsBeyondTheLimitsAreRefused) {
    // Both texts are one beyond their limit. Each '\n' ends a line, so kMaxMarkdownLines + 1 of
    // them make that many lines. The messages are built from the same constants and follow them
    // when a limit changes.
    const struct {
        const char* name;
        std::string markdown;
        std::string message;
    } cases[] = {
        {"too many lines", std::string(kMaxMarkdownLines + 1, '\n'),
         "a Markdown text of " + std::to_string(kMaxMarkdownLines + 1) + " lines, more than " +
             std::to_string(kMaxMarkdownLines)},
        {"too long a run of marks", "a" + std::string(kMaxEmphasisRun + 1, '_') + "b",
         "a run of " + std::to_string(kMaxEmphasisRun + 1) + " emphasis marks, more than " +
             std::to_string(kMaxEmphasisRun)},
    };
    for (const auto& c : cases) {
        const Result<std::string> page = ConvertMarkdown(testing::MemorySource(c.markdown));
        ASSERT_FALSE(page.ok()) << c.name;
        // The reason is checked apart from the wording, since callers can act on the reason.
        EXPECT_EQ(page.failure().reason, FailureReason::PageTooLarge) << c.name;
        EXPECT_EQ(Describe(page.failure()), "page too large: " + c.message) << c.name;
    }
}

}  // namespace
}  // namespace vellis
