/*
 * Checks how tabs and leading newlines inside pre elements are rewritten before the HTML reaches
 * the parser. Each row pairs a page with the exact text expected back, and one parameterised test
 * compares the two. The rows cover what counts as a column, what starts a new line, and which
 * parts of a page stay as they are.
 */
#include "render/litehtml/preformatted_text.h"

#include <gtest/gtest.h>

#include <ostream>

namespace vellis::native {
namespace {

struct TabCase {  // the page, and what it becomes
    const char* name;
    const char* html;
    const char* expanded;
};

// Failures name the row.
void PrintTo(const TabCase& row, std::ostream* out) { *out << row.name; }

class TabExpansion : public ::testing::TestWithParam<TabCase> {};

TEST_P(TabExpansion, ReachesTheNextStopOfEightColumns) {
    EXPECT_EQ(PreparePreformattedText(GetParam().html), GetParam().expanded);
}

// A tab becomes the spaces up to the next multiple of eight: after "ab" that is six, at column
// eight a full eight, and "a" with two tabs gives 7 + 8 = 15. An entity or a multi-byte character
// takes one column, a tag none. HTML parsers drop one newline straight after a pre start tag, so
// that one stays single; a later newline still ahead of any text gets an extra line feed.
INSTANTIATE_TEST_SUITE_P(
    Cases, TabExpansion,
    ::testing::Values(
        TabCase{"AtLineStart", "<pre>\tx</pre>", "<pre>        x</pre>"},
        TabCase{"AfterTwoCharacters", "<pre>ab\tx</pre>", "<pre>ab      x</pre>"},
        TabCase{"AtAStop", "<pre>abcdefgh\tx</pre>", "<pre>abcdefgh        x</pre>"},
        TabCase{"TwoTabs", "<pre>a\t\tb</pre>", "<pre>a               b</pre>"},
        TabCase{"NewlineStartsAColumn", "<pre>abc\n\tx</pre>", "<pre>abc\n        x</pre>"},
        TabCase{"TagsCountNothing", "<pre><code>ab</code>\tx</pre>", "<pre><code>ab</code>      x</pre>"},
        TabCase{"EntityCountsOne", "<pre>&lt;&amp;\tx</pre>", "<pre>&lt;&amp;      x</pre>"},
        TabCase{"Utf8CharacterCountsOne", "<pre>\xC3\xA9\tx</pre>", "<pre>\xC3\xA9       x</pre>"},
        TabCase{"BrStartsALine", "<pre>abc<br>\tx</pre>", "<pre>abc<br>        x</pre>"},
        TabCase{"PreWithAttributesAndCapitals", "<PRE class=\"c\">\tx</PRE>", "<PRE class=\"c\">        x</PRE>"},
        TabCase{"OutsidePreUntouched", "<p>\tx</p><pre>\ty</pre>\tz", "<p>\tx</p><pre>        y</pre>\tz"},
        TabCase{"PrefixOfAnotherTagIsNoPre", "<prefix>\tx</prefix>", "<prefix>\tx</prefix>"},
        TabCase{"CommentInsidePre", "<pre><!-- a\tb -->\tx</pre>", "<pre><!-- a\tb -->        x</pre>"},
        TabCase{"NewlineAfterTheStartTagIsTheParsers", "<pre>\nx</pre>", "<pre>\nx</pre>"},
        TabCase{"SecondLeadingNewlineDoubled", "<pre>\n\nx</pre>", "<pre>\n\n\nx</pre>"},
        TabCase{"LeadingNewlineInsideAnElementDoubled", "<pre><b>\nx</b>\ny</pre>", "<pre><b>\n\nx</b>\ny</pre>"},
        TabCase{"CarriageReturnAndLineFeedAfterTheStartTag", "<pre>\r\n\r\nx</pre>", "<pre>\r\n\n\r\nx</pre>"},
        TabCase{"NewlineAfterTextUntouched", "<pre>x\n\ny</pre>", "<pre>x\n\ny</pre>"}),
    [](const ::testing::TestParamInfo<TabCase>& info) { return info.param.name; });

}  // namespace
}  // namespace vellis::native
