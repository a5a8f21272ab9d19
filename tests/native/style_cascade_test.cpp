// The engine's shortcuts through litehtml's style cascade give what
// litehtml itself gives: rules parsed once and combined into each element
// (RuleDeclarations), inherited properties answered once per element while
// its subtree parses (InheritedLookups).
#include "render/litehtml/rule_declarations.h"

#include <gtest/gtest.h>

#include <litehtml/litehtml.h>

#include <memory>
#include <optional>
#include <ostream>
#include <string>

#include "tests/native/page_layout.h"

namespace vellis::native {
namespace {

// Properties the rules below may set, and some that the shorthands expand to.
constexpr const char* kProperties[] = {
    "color",          "margin-left",        "margin-top",        "padding-left",         "white-space",
    "border-left-style", "border-left-width", "border-top-color", "background-image", "background-image-baseurl",
    "font-family",    "font-size",          "font-weight",       "font-style",           "line-height",
    "-litehtml-border-spacing-x", "-litehtml-border-spacing-y"};

// One rule and the style it meets. No expected value is stored, because litehtml's own parse of
// the same text supplies it.
struct RuleCase {
    const char* name;
    const char* earlier;  // the element's declarations before the rule
    const char* rule;
    const char* baseurl;
};

// GoogleTest finds this overload through the namespace of its argument and prints the case's name
// where it would otherwise dump the struct's bytes.
void PrintTo(const RuleCase& row, std::ostream* out) { *out << row.name; }

class ParsedRule : public ::testing::TestWithParam<RuleCase> {};

// litehtml parses without an element here: none of the rules uses var().
TEST_P(ParsedRule, GivesTheStyleThatParsingTheRuleGives) {
    const RuleCase& row = GetParam();
    litehtml::style parsed;
    parsed.add(row.earlier, nullptr, nullptr);
    // The copy must be taken before the rule is added below: from here on parsed becomes
    // litehtml's own answer, while combined keeps only the earlier declarations as the starting
    // point for RuleDeclarations.
    litehtml::style combined = parsed;
    parsed.add(row.rule, row.baseurl, nullptr);

    RuleDeclarations rules;
    // One string object serves both passes, so the second call sees the same text at the same
    // address.
    const std::string rule = row.rule;
    // An empty pointer: the element belongs to no document and only fills the parameter that AddTo
    // asks for.
    const auto document = std::shared_ptr<litehtml::document>();
    const litehtml::html_tag element(document);
    // The second time from the parsed copy.
    for (int use = 0; use < 2; ++use) {
        // A fresh copy for each pass. Adding to the first pass's result would let values that are
        // already there hide a second pass that adds nothing.
        litehtml::style style = combined;
        rules.AddTo(style, rule, row.baseurl, element);
        for (const char* property : kProperties) {
            const char* expected = parsed.get_property(property);
            const char* got = style.get_property(property);
            // A property that neither style has counts as equal. This catches a value that only
            // one side has, and the strings are compared only when both exist.
            EXPECT_EQ(expected == nullptr, got == nullptr) << property << ", use " << use;
            if (expected != nullptr && got != nullptr) EXPECT_STREQ(got, expected) << property << ", use " << use;
        }
    }
}

// The rows cover order and importance inside one rule as well as against earlier values. With blue
// !important before it, the rule red, green !important, black must end at green: red and black
// lack the weight to replace an important value. The shorthand row turns margin: 1px 2px into a
// top margin of 1px and a left one of 2px, and its border replaces the earlier 9px width.
INSTANTIATE_TEST_SUITE_P(
    Rules, ParsedRule,
    ::testing::Values(
        RuleCase{"IntoAnEmptyStyle", "", "color: red; margin-left: 4px", ""},
        RuleCase{"OverEarlierValues", "color: blue; padding-left: 1px", "color: red; padding-left: 2px", ""},
        RuleCase{"LaterDeclarationOfTheRuleWins", "", "color: red; color: green", ""},
        RuleCase{"ImportantInTheRuleStaysAgainstItsLaterOnes", "", "color: red !important; color: green", ""},
        RuleCase{"ImportantEarlierValueStays", "color: blue !important", "color: red; color: green", ""},
        RuleCase{"ImportantRuleValueReplacesImportantEarlierOne", "color: blue !important",
                 "color: red; color: green !important; color: black", ""},
        RuleCase{"ShorthandsExpand", "border-left-width: 9px",
                 "border: 2px solid red; margin: 1px 2px; font: italic bold 12px/30px serif", ""},
        RuleCase{"ShorthandThenLonghand", "", "border: 2px solid red; border-left-style: dotted", ""},
        RuleCase{"InvalidWhiteSpaceIsLeftOut", "white-space: pre", "white-space: sideways", ""},
        RuleCase{"BackgroundImageTakesTheRulesBase", "", "background-image: url(a.png)", "/pages/"},
        RuleCase{"BorderSpacing", "", "border-spacing: 3px 4px", ""},
        RuleCase{"Empty", "color: blue", "", ""}),
    [](const ::testing::TestParamInfo<RuleCase>& info) { return info.param.name; });

// The same string object is given new text, so a parsed copy looked up by address alone would
// still answer red. The second style starts empty, so its green can only come from the new text.
// The last call changes nothing but the base address.
TEST(ParsedRule, ARuleAtTheAddressOfAnEarlierOneIsParsedAgain) {
    RuleDeclarations rules;
    const auto document = std::shared_ptr<litehtml::document>();
    const litehtml::html_tag element(document);
    std::string rule = "color: red";
    litehtml::style first;
    rules.AddTo(first, rule, "", element);
    rule = "color: green";
    litehtml::style second;
    rules.AddTo(second, rule, "", element);
    ASSERT_NE(second.get_property("color"), nullptr);
    EXPECT_STREQ(second.get_property("color"), "green");
    rules.AddTo(second, rule, "/other/", element);
    EXPECT_STREQ(second.get_property("color"), "green");
}

// Pages whose element `x` takes a value through the cascade, and the same
// pages with the value written on that element: their boxes must match.
struct InheritedCase {
    const char* name;
    const char* through_cascade;
    const char* written;
};

void PrintTo(const InheritedCase& row, std::ostream* out) { *out << row.name; }

class InheritedValue : public ::testing::TestWithParam<InheritedCase> {};

TEST_P(InheritedValue, LaysOutAsTheValueWrittenOnTheElement) {
    const InheritedCase& row = GetParam();
    const std::optional<testing::PageLayout> cascaded = testing::LayOutPage(row.through_cascade);
    const std::optional<testing::PageLayout> written = testing::LayOutPage(row.written);
    // Either layout may be missing, so both are checked before they are dereferenced. The counts
    // that follow do the same for at(), which throws when the id is absent.
    ASSERT_TRUE(cascaded && written);
    ASSERT_EQ(cascaded->boxes.count("x"), 1u);
    ASSERT_EQ(written->boxes.count("x"), 1u);
    const testing::LaidOutBox& a = cascaded->boxes.at("x");
    const testing::LaidOutBox& b = written->boxes.at("x");
    EXPECT_EQ(a.x, b.x);
    EXPECT_EQ(a.y, b.y);
    EXPECT_EQ(a.width, b.width);
    EXPECT_EQ(a.height, b.height);
    // The boxes compare x alone; the page height also notices a change in the elements around it.
    EXPECT_EQ(cascaded->height, written->height);
}

// A wrong source for a value shows in the geometry. If white-space were lost, the six spaces would
// shrink to one and narrow x. The inherit keyword must take the nearest parent's value: a line
// height of 10px from the section, not 40px from the division. In the last row the important 20px
// beats the later 5px on both paragraphs of class a, while the one between them keeps 5px.
INSTANTIATE_TEST_SUITE_P(
    Pages, InheritedValue,
    ::testing::Values(
        InheritedCase{"WhiteSpaceThroughSpans",
                      "<div style='white-space:pre'><span><b><i id=x>a      b</i></b></span></div>",
                      "<div><span><b><i id=x style='white-space:pre'>a      b</i></b></span></div>"},
        InheritedCase{"FontThroughSeveralLevels",
                      "<div style='font-weight:bold;font-style:italic;font-size:24px'><p><span><span id=x>word "
                      "words</span></span></p></div>",
                      "<div><p style='font-weight:bold;font-style:italic;font-size:24px'><span><span id=x>word "
                      "words</span></span></p></div>"},
        InheritedCase{"TextTransformOfAnAncestor",
                      "<div style='text-transform:uppercase'><em><span id=x>word</span></em></div>",
                      "<div><em><span id=x>WORD</span></em></div>"},
        InheritedCase{"InheritKeywordTakesTheParentsValue",
                      "<div style='text-align:left'><section style='text-align:right'><p "
                      "style='text-align:inherit'><span id=x>a</span></p></section></div>",
                      "<div><section><p style='text-align:right'><span id=x>a</span></p></section></div>"},
        InheritedCase{"InheritKeywordInTheMiddle",
                      "<div style='line-height:40px'><section style='line-height:10px'><p "
                      "style='line-height:inherit'><span id=x>a</span></p></section></div>",
                      "<div><section><p style='line-height:10px'><span id=x style='line-height:10px'>a</span>"
                      "</p></section></div>"},
        InheritedCase{"SiblingWithItsOwnValueLeavesTheNextOneTheParents",
                      "<div style='text-align:right'><p>a</p><p style='text-align:left'>b</p><p><span "
                      "id=x>c</span></p></div>",
                      "<div><p style='text-align:right'>a</p><p>b</p><p style='text-align:right'><span "
                      "id=x>c</span></p></div>"},
        InheritedCase{"ListStyleOfTheList",
                      "<ul style='list-style-type:decimal;list-style-position:inside'><li><span id=x>a</span></li>"
                      "</ul>",
                      "<ul><li style='list-style-type:decimal;list-style-position:inside'><span id=x>a</span></li>"
                      "</ul>"},
        InheritedCase{"RuleWithAVariable",
                      "<style>:root { --gap: 30px } p { padding-left: var(--gap) }</style><p><span id=x>a</span></p>",
                      "<style>p { padding-left: 30px }</style><p><span id=x>a</span></p>"},
        InheritedCase{"OneRuleForManyElements",
                      "<style>.a { padding-left: 20px !important } p { padding-left: 5px; margin: 3px }</style>"
                      "<p class=a>a</p><p>b</p><p class=a><span id=x>c</span></p>",
                      "<p style='padding-left:20px;margin:3px'>a</p><p style='padding-left:5px;margin:3px'>b</p>"
                      "<p style='padding-left:20px;margin:3px'><span id=x>c</span></p>"}),
    [](const ::testing::TestParamInfo<InheritedCase>& info) { return info.param.name; });

}  // namespace
}  // namespace vellis::native
