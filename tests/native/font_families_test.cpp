/*
 * Checks how a CSS font-family value becomes the faces to draw with. One table of rows tests the
 * split into names, which must come out in the order written; another resolves whole values
 * against a fixed set of installed faces and compares the joined list. Two plain tests then build
 * resolvers with fewer faces, to reach the fallbacks that the fixed set hides.
 */
#include "render/litehtml/font_families.h"

#include <gtest/gtest.h>

#include <ostream>

namespace vellis::native {
namespace {

struct SplitCase {
    const char* name;
    const char* css;
    std::vector<std::string> names;
};

// Failures name the row.
void PrintTo(const SplitCase& row, std::ostream* out) { *out << row.name; }

class FamilySplit : public ::testing::TestWithParam<SplitCase> {};

TEST_P(FamilySplit, GivesTheNamesInOrder) { EXPECT_EQ(SplitFamilyList(GetParam().css), GetParam().names); }

// GoogleTest builds the test names from the rows' names, so these must be unique and hold letters,
// digits or underscores only. In the last row the commas make four entries, "", " ", "Arial" and
// "", of which one survives.
INSTANTIATE_TEST_SUITE_P(
    Lists, FamilySplit,
    ::testing::Values(SplitCase{"One", "serif", {"serif"}},
                      SplitCase{"QuotedNameWithSpaces", "\"Times New Roman\", serif", {"Times New Roman", "serif"}},
                      SplitCase{"SingleQuotesKeepComma", "'A, B', C", {"A, B", "C"}},
                      SplitCase{"UnquotedNameCollapsesSpaces", "  Courier   New ,monospace", {"Courier New", "monospace"}},
                      SplitCase{"EmptyEntriesDropped", ", ,Arial,", {"Arial"}}),
    [](const ::testing::TestParamInfo<SplitCase>& info) { return info.param.name; });

struct ResolveCase {
    const char* name;
    const char* css;
    // The expected list as one string: names joined by a comma with no space and no quotes, even
    // where the CSS had them.
    const char* families;
};

// Failures name the row.
void PrintTo(const ResolveCase& row, std::ostream* out) { *out << row.name; }

class FamilyResolution : public ::testing::TestWithParam<ResolveCase> {};

// "Mono Face" is not in the installed list, yet "monospace" must give it and not the installed
// Liberation Mono: the second argument wins for that generic.
TEST_P(FamilyResolution, UsesInstalledFaces) {
    const FontFamilyResolver resolver({"DejaVu Sans", "Liberation Serif", "Liberation Sans", "Liberation Mono",
                                       "IPAGothic", "IPAMincho", "Special Face"},
                                      "Mono Face");
    EXPECT_EQ(resolver.Resolve(GetParam().css), GetParam().families);
}

// "Arial" is not installed, so Liberation Sans stands in for it; the value names no generic, so
// the serif face closes the list.
INSTANTIATE_TEST_SUITE_P(
    Lists, FamilyResolution,
    ::testing::Values(
        ResolveCase{"Serif", "serif", "Liberation Serif"},
        ResolveCase{"SansSerif", "sans-serif", "Liberation Sans"},
        ResolveCase{"Monospace", "monospace", "Mono Face"},
        ResolveCase{"InstalledNameInItsOwnSpelling", "special face, sans-serif", "Special Face,Liberation Sans"},
        ResolveCase{"NotInstalledDropped", "No Such Font, monospace", "Mono Face"},
        ResolveCase{"FaceOfOtherMetricsNotSubstituted", "Verdana, Geneva, sans-serif", "Liberation Sans"},
        ResolveCase{"WindowsFaceSubstituted", "Arial", "Liberation Sans,Liberation Serif"},
        ResolveCase{"MonospaceWindowsFaceSubstituted", "\"Courier New\", monospace", "Liberation Mono,Mono Face"},
        ResolveCase{"NamesAfterAGenericNeverApply", "serif, Special Face", "Liberation Serif"},
        ResolveCase{"NoGenericEndsWithSerif", "Special Face", "Special Face,Liberation Serif"},
        ResolveCase{"CjkFacesOnlyWhenNamed", "IPAGothic, sans-serif", "IPAGothic,Liberation Sans"},
        ResolveCase{"Empty", "", "Liberation Serif"}),
    [](const ::testing::TestParamInfo<ResolveCase>& info) { return info.param.name; });

// With no monospace argument and none of the usual faces, the generic's own name is the answer,
// also as the closing entry after "Only Face".
TEST(FamilyResolution, FallsBackToFontconfigNamesWithoutTheUsualFaces) {
    const FontFamilyResolver resolver({"Only Face"});
    EXPECT_EQ(resolver.Resolve("monospace"), "monospace");
    EXPECT_EQ(resolver.Resolve("Only Face"), "Only Face,serif");
}

// The order of the installed list does not decide: the table above lists DejaVu Sans first and
// still expects Liberation Sans, which is absent here.
TEST(FamilyResolution, TakesTheNextUsualFaceWhenTheFirstIsMissing) {
    const FontFamilyResolver resolver({"DejaVu Serif", "DejaVu Sans"});
    EXPECT_EQ(resolver.Resolve("serif"), "DejaVu Serif");
    EXPECT_EQ(resolver.Resolve("sans-serif"), "DejaVu Sans");
}

}  // namespace
}  // namespace vellis::native
