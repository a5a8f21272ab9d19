/*
 * Checks which layout mode DocumentModeOf chooses for a page from the doctype at its start. Each
 * row of the table pairs a page with the expected mode and runs as a test of its own.
 */
#include "render/litehtml/document_mode.h"

#include <gtest/gtest.h>

#include <ostream>

namespace vellis::native {
namespace {

struct ModeCase {
    // Becomes part of the test's name, so it has to be unique and made of letters and digits only.
    const char* name;
    const char* page;
    DocumentMode mode;
};

// Failures name the row.
void PrintTo(const ModeCase& row, std::ostream* out) { *out << row.name; }

class DoctypeMode : public ::testing::TestWithParam<ModeCase> {};

TEST_P(DoctypeMode, IsTheBrowsers) { EXPECT_EQ(DocumentModeOf(GetParam().page), GetParam().mode); }

// The same HTML 4.01 Transitional public identifier gives Quirks when it stands alone and
// LimitedQuirks when a system identifier follows, so both parts matter. Identifiers and the word
// doctype match in any case. An XML declaration, a line break and a comment may come before the
// doctype, but after an element it no longer counts and the page is in Quirks mode, as it is
// without a doctype or with one for another root name.
INSTANTIATE_TEST_SUITE_P(
    Doctypes, DoctypeMode,
    ::testing::Values(
        ModeCase{"None", "<p>x</p>", DocumentMode::Quirks},
        ModeCase{"Html", "<!DOCTYPE html><p>x</p>", DocumentMode::Standards},
        ModeCase{"HtmlAfterAnXmlDeclarationAndAComment", "<?xml version=\"1.0\"?>\n<!-- c --><!doctype HTML>",
                 DocumentMode::Standards},
        ModeCase{"Html401TransitionalWithoutSystemId",
                 "<!DOCTYPE html PUBLIC \"-//W3C//DTD HTML 4.01 Transitional//EN\">", DocumentMode::Quirks},
        ModeCase{"Html401TransitionalWithSystemId",
                 "<!DOCTYPE html PUBLIC \"-//W3C//DTD HTML 4.01 Transitional//EN\" "
                 "\"http://www.w3.org/TR/html4/loose.dtd\">",
                 DocumentMode::LimitedQuirks},
        ModeCase{"Html401Strict",
                 "<!DOCTYPE HTML PUBLIC \"-//W3C//DTD HTML 4.01//EN\" \"http://www.w3.org/TR/html4/strict.dtd\">",
                 DocumentMode::Standards},
        ModeCase{"Html40TransitionalInAnyCase", "<!DOCTYPE html PUBLIC \"-//w3c//dtd html 4.0 transitional//en\">",
                 DocumentMode::Quirks},
        ModeCase{"Html32", "<!DOCTYPE HTML PUBLIC \"-//W3C//DTD HTML 3.2 Final//EN\">", DocumentMode::Quirks},
        ModeCase{"Xhtml10Transitional",
                 "<!DOCTYPE html PUBLIC \"-//W3C//DTD XHTML 1.0 Transitional//EN\" "
                 "\"http://www.w3.org/TR/xhtml1/DTD/xhtml1-transitional.dtd\">",
                 DocumentMode::LimitedQuirks},
        ModeCase{"Xhtml11",
                 "<!DOCTYPE html PUBLIC \"-//W3C//DTD XHTML 1.1//EN\" "
                 "\"http://www.w3.org/TR/xhtml11/DTD/xhtml11.dtd\">",
                 DocumentMode::Standards},
        ModeCase{"NotNamedHtml", "<!DOCTYPE svg>", DocumentMode::Quirks},
        ModeCase{"AfterAnElement", "<p>x</p><!DOCTYPE html>", DocumentMode::Quirks}),
    [](const ::testing::TestParamInfo<ModeCase>& info) { return info.param.name; });

}  // namespace
}  // namespace vellis::native
