// The page text cut down to the structure limits before the HTML parser sees
// it: deep pages keep their first levels and all their text, pages within the
// limits stay as they are, byte for byte.
#include "render/litehtml/structure_limits.h"
#include "tests/support/repeated_text.h"

#include <gtest/gtest.h>

#include <string>

namespace vellis::native {
namespace {

using testing::Repeated;
using testing::Occurrences;

// Wraps a body in the document's outer tags. They take nothing from the depth: of 20000 nested
// divisions inside them kDepth stay.
std::string Page(const std::string& body) { return "<!DOCTYPE html><html><body>" + body + "</body></html>"; }

// Taken from a default-constructed StructureLimits, so the expected counts below follow the
// default when it changes.
const std::size_t kDepth = StructureLimits().depth;

// A plain count of start tags would see thousands of levels in many of these pages. They are flat
// because a new p, li, dt, td or option ends the open one, and because scripts, comments and
// quoted values hold no tags.
TEST(StructureLimits, PagesWithinTheLimitsStayAsTheyAre) {
    const struct {
        const char* name;
        std::string page;
    } cases[] = {
        {"paragraphs that end each other", Page(Repeated("<p>text", 3000))},
        {"list items that end each other", Page("<ul>" + Repeated("<li>item", 3000) + "</ul>")},
        {"definitions", Page("<dl>" + Repeated("<dt>term<dd>text", 2000) + "</dl>")},
        {"cells and rows that end each other",
         Page("<table>" + Repeated("<tr><td>a<td colspan=3>b<th rowspan=\"2\">c", 2000) + "</table>")},
        {"headings and options", Page(Repeated("<h1>a<h2>b", 1000) + "<select>" + Repeated("<option>o", 2000))},
        {"raw text holds no tags", Page("<script>" + Repeated("<div>", 2000) + "</script><style>" +
                                        Repeated("<div>", 2000) + "</STYLE ><textarea>" + Repeated("<b>", 2000) +
                                        "</textarea>")},
        {"comments hold no tags", Page("<!--" + Repeated("<div>", 2000) + "--><!-->" + Repeated("<!-- <div> -->", 900))},
        {"quoted values hold '>'", Page(Repeated("<div title=\"a><div>\">x</div>", 2000))},
        {"self-closing tags in SVG", Page("<svg>" + Repeated("<rect/>", 2000) + "</svg>")},
        {"void elements", Page(Repeated("<br><img src=x><hr><input>", 2000))},
        {"stray end tags", Page(Repeated("</div></span></td>", 2000))},
        {"a text without markup", std::string(100000, 'x')},
        {"cut-off markup at the end", Page("<div><p>x") + "<div title=\"unterminated"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(KeepWithinStructureLimits(c.page).text, c.page) << c.name;
    }
}

TEST(StructureLimits, DeepPagesKeepTheirFirstLevelsAndAllTheirText) {
    // The expected number depends on how many levels one repeat adds. A b with its i adds two, so
    // kDepth / 2 of either stay; a blockquote ends the open p, so only the quotes add up. Tables
    // have a lower limit, 8: in the last row the outer table and the first 7 of the 9 inside it
    // stay, and the three side by side at level 11 go.
    const struct {
        const char* name;
        std::string page;
        std::string element;  // a start tag of the elements that are cut
        std::size_t kept;     // how many of its start tags stay
    } cases[] = {
        {"nested divisions", Page(Repeated("<div>", 20000) + "deep" + Repeated("</div>", 20000)), "<div>", kDepth},
        {"upper-case tags", Page(Repeated("<DIV>", 600) + "deep"), "<DIV>", kDepth},
        {"divisions that are not self-closing", Page(Repeated("<div/>", 600) + "deep"), "<div/>", kDepth},
        {"nested inline elements", Page(Repeated("<b><i>", 25000) + "deep"), "<b>", kDepth / 2},
        {"nested lists", Page(Repeated("<ul><li>deep", 5000)), "<ul>", kDepth / 2},
        {"nested quotes", Page(Repeated("<blockquote><p>deep", 5000)), "<blockquote>", kDepth},
        {"nested tables", Page(Repeated("<table width=\"100%\"><tr><td width=\"50%\">deep", 50)), "<table", 8},
        {"nested tables' rows", Page(Repeated("<table><tr><td>deep", 50)), "<tr>", 8},
        {"tables beside each other deep in a table",
         Page("<table><tr><td>" + Repeated("<table><tr><td>", 9) + Repeated("<table><tr><td>deep</td></tr></table>", 3)),
         "<table>", 8},
    };
    for (const auto& c : cases) {
        const std::string kept = KeepWithinStructureLimits(c.page).text;
        EXPECT_EQ(Occurrences(kept, c.element), c.kept) << c.name;
        // Text survives the loss of its tags: the 50 nested tables still show the word 50 times,
        // though only 8 tables are left.
        EXPECT_EQ(Occurrences(kept, "deep"), Occurrences(c.page, "deep")) << c.name;
        // What is left out goes whole: no part of a tag stays.
        EXPECT_EQ(Occurrences(kept, "<"), Occurrences(kept, ">")) << c.name;
    }
}

// If the end tag of a left-out division stayed, it would close a kept one too early and move the
// paragraph after it to another level.
TEST(StructureLimits, EndTagsGoWithTheirStartTags) {
    const std::string page = Page(Repeated("<div>", 600) + "deep" + Repeated("</div>", 600) + "<p>after</p>");
    const std::string kept = KeepWithinStructureLimits(page).text;
    EXPECT_EQ(Occurrences(kept, "</div>"), kDepth);
    EXPECT_NE(kept.find("</div><p>after</p></body>"), std::string::npos);
}

// Only the number is replaced; letter case, quotes and the other attributes stay. 1001 becomes
// 1000 and 70000 becomes 65534, while spaces and a plus sign go with the old number. 99999999999
// does not fit 32 bits and must still compare as too large.
TEST(StructureLimits, SpansAreCutToWhatBrowsersTake) {
    const struct {
        const char* name;
        std::string cell;
        std::string expected;
    } cases[] = {
        {"quoted", "<td colspan=\"1000000000\" rowspan=\"99999999999\">", "<td colspan=\"1000\" rowspan=\"65534\">"},
        {"bare and single-quoted", "<TH ROWSPAN=70000 colspan='1001'>", "<TH ROWSPAN=65534 colspan='1000'>"},
        {"with spaces and a sign", "<td colspan=\" +5000 \">", "<td colspan=\"1000\">"},
        {"at the limits", "<td colspan=1000 rowspan=65534>", "<td colspan=1000 rowspan=65534>"},
        {"other attributes", "<td title=\"colspan=9999\" data-colspan=9999>", "<td title=\"colspan=9999\" data-colspan=9999>"},
        {"not a cell", "<col span=5000 colspan=5000>", "<col span=5000 colspan=5000>"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(KeepWithinStructureLimits(Page("<table><tr>" + c.cell + "x</table>")).text,
                  Page("<table><tr>" + c.expected + "x</table>"))
            << c.name;
    }
}

// The html and body tags count for nothing. The first page has p, two, a space and words, which
// makes 4. In the second, the mixed white space between a and b is one element, so p, space, a,
// space, b, space make 6. The 1000 divisions count in full although the deepest lose their tags.
TEST(StructureLimits, ElementsWordsAndSpacesAreCountedAsLitehtmlMakesThem) {
    const struct {
        const char* name;
        std::string page;
        std::size_t elements;
    } cases[] = {
        {"a paragraph of two words", "<html><body><p>two words</p></body></html>", 4},
        {"runs of spaces", "<p>  a \n\t b  </p>", 6},
        {"void elements and comments", "<br><img src=x><!-- a b c --><hr>", 3},
        {"the text of a style sheet", "<style>a { b: c }</style>x", 2},
        {"elements beyond the limits", Page(Repeated("<div>", 1000)), 1000},
    };
    for (const auto& c : cases) EXPECT_EQ(KeepWithinStructureLimits(c.page).elements, c.elements) << c.name;
}

}  // namespace
}  // namespace vellis::native
