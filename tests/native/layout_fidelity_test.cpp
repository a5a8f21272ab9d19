// The native layout of small pages against the layout headless Chromium
// gave them (tests/native/layout_cases.txt).
#include <gtest/gtest.h>

#include <ostream>

#include "tests/native/layout_cases.h"
#include "tests/native/page_layout.h"

namespace vellis::testing {

// Failures name the row.
void PrintTo(const LayoutCase& row, std::ostream* out) { *out << row.name; }

namespace {

// Read once, on first use. The rows are needed while tests are being registered, before any test
// body runs, and the local static makes the order irrelevant.
const LayoutCaseFile& Cases() {
    static const LayoutCaseFile file = ReadLayoutCases(VELLIS_LAYOUT_CASES);
    return file;
}

TEST(LayoutCaseFile, Reads) {
    // A file that cannot be read or parsed yields no cases, so the layout suite would have no
    // rows; this test is what shows the reason.
    EXPECT_EQ(Cases().error, "");
    EXPECT_FALSE(Cases().cases.empty());
}

TEST(LayoutCaseFile, ParsesCasesAndNamesFaultyLines) {
    // The first case sets each optional figure and has a blank line inside its HTML; the second
    // leaves the options out.
    const LayoutCaseFile good = ParseLayoutCases(
        "# comment\n== One\n<p id=a>x</p>\n\n<p>y</p>\n-- height 50 width 600 viewport 600 tolerance 1\n"
        "a 8 8 784 18\n== Two\n<br>\n-- height 16 width 800\n");
    ASSERT_EQ(good.error, "");
    ASSERT_EQ(good.cases.size(), 2u);
    // The inner blank line survives, but no newline is left before the figures line.
    EXPECT_EQ(good.cases[0].html, "<p id=a>x</p>\n\n<p>y</p>");
    EXPECT_EQ(good.cases[0].layout_width, 600);
    EXPECT_EQ(good.cases[0].width, 600);
    EXPECT_EQ(good.cases[0].tolerance, 1);
    ASSERT_EQ(good.cases[0].boxes.size(), 1u);
    EXPECT_EQ(good.cases[0].boxes[0].width, 784);
    // The figures line has no viewport, so the default of 800 stands.
    EXPECT_EQ(good.cases[1].layout_width, 800);

    const std::string figures = "expected -- height H width W [viewport V] [tolerance T]";
    // A key without its number and a line without a width get the same message.
    EXPECT_EQ(ParseLayoutCases("== A\n<p>\n-- height\n").error, "line 3: " + figures);
    EXPECT_EQ(ParseLayoutCases("== A\n<p>\n-- height 5\n").error, "line 3: " + figures);
    EXPECT_EQ(ParseLayoutCases("== A-b\n").error, "line 1: a case name is letters, digits and _");
    EXPECT_EQ(ParseLayoutCases("== A\nx\n-- height 1 width 1\n== A\n").error, "line 4: a second case named A");
    EXPECT_EQ(ParseLayoutCases("== A\nx\n-- height 1 width 1\na 1 2 3\n").error,
              "line 4: expected ID X Y WIDTH HEIGHT");
    // The fault shows only at the end of the text, so the number is that of the last line read.
    EXPECT_EQ(ParseLayoutCases("== A\n<p>\n").error, "line 2: the last case has no figures");
}

class ChromiumLayout : public ::testing::TestWithParam<LayoutCase> {};

TEST_P(ChromiumLayout, IsMatched) {
    const LayoutCase& c = GetParam();
    const std::optional<PageLayout> layout = LayOutPage(c.html, c.layout_width);
    ASSERT_TRUE(layout.has_value());
    // With the default tolerance of 0 this demands equality; with 1, a height of 50 accepts 49 to
    // 51.
    EXPECT_NEAR(layout->height, c.height, c.tolerance) << "page height";
    EXPECT_NEAR(layout->width, c.width, c.tolerance) << "page width";
    for (const ExpectedBox& expected : c.boxes) {
        const auto found = layout->boxes.find(expected.id);
        if (found == layout->boxes.end()) {
            // Records the missing box and goes on, so one run reports the remaining boxes as well.
            ADD_FAILURE() << "no box #" << expected.id;
            continue;
        }
        const LaidOutBox& box = found->second;
        EXPECT_NEAR(box.x, expected.x, c.tolerance) << "#" << expected.id << " x";
        EXPECT_NEAR(box.y, expected.y, c.tolerance) << "#" << expected.id << " y";
        EXPECT_NEAR(box.width, expected.width, c.tolerance) << "#" << expected.id << " width";
        EXPECT_NEAR(box.height, expected.height, c.tolerance) << "#" << expected.id << " height";
    }
}

INSTANTIATE_TEST_SUITE_P(SmallPages, ChromiumLayout, ::testing::ValuesIn(Cases().cases),
                         [](const ::testing::TestParamInfo<LayoutCase>& info) { return info.param.name; });

}  // namespace
}  // namespace vellis::testing
