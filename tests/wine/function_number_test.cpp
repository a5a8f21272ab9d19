// Which dialog a function number opens, and that it is modal over the host's
// window.
#include <windows.h>

#include <gtest/gtest.h>

#include <climits>
#include <ostream>

#include "tests/wine/config_fields.h"
#include "tests/wine/dialog_driver.h"
#include "tests/wine/plugin_copy.h"

namespace vellis {
namespace {

using namespace vellis::testing;

// One row of the table: the number passed to the plugin, the caption of the dialog it must open,
// and whether a host window is passed as owner.
struct FunctionNumberCase {
    const char* name;
    int function_number;
    const char* caption;
    bool with_host;
};

// Only 0 leads to the About dialog. The negative number and both ends of the int range check that
// any other value means configuration.
const FunctionNumberCase kFunctionNumberCases[] = {
    {"ZeroOpensAbout", 0, kAboutCaption, true},
    {"OneOpensConfiguration", 1, kConfigCaption, true},
    {"TwoOpensConfiguration", 2, kConfigCaption, true},
    {"MinusOneOpensConfiguration", -1, kConfigCaption, true},
    {"LargestOpensConfiguration", INT_MAX, kConfigCaption, true},
    {"SmallestOpensConfiguration", INT_MIN, kConfigCaption, true},
    {"ZeroWithoutHostWindow", 0, kAboutCaption, false},
    {"OneWithoutHostWindow", 1, kConfigCaption, false},
};

// Failures name the case rather than dumping its bytes.
void PrintTo(const FunctionNumberCase& test, std::ostream* out) { *out << test.name; }

class FunctionNumberTest : public ::testing::TestWithParam<FunctionNumberCase> {};

TEST_P(FunctionNumberTest, OpensModalDialog) {
    const FunctionNumberCase& test = GetParam();
    PluginCopy plugin;
    HostWindow host;
    // The host window exists in every case; without it as owner, the plugin gets null.
    HWND owner = test.with_host ? host.get() : nullptr;
    const int result = RunDialog(test.caption, [&] { return plugin.ConfigurationDlg(owner, test.function_number); },
                                 [&](DialogDriver& dialog) {
                                     // GetWindow gives null for a dialog without an owner, so the
                                     // same check serves both kinds of case.
                                     EXPECT_EQ(GetWindow(dialog.dialog(), GW_OWNER), owner);
                                     if (owner) {
                                         // A modal dialog disables its owner while it is open.
                                         EXPECT_FALSE(IsWindowEnabled(owner));
                                     }
                                     // Closes the dialog by cancelling, which is why the result
                                     // must be 0 and no settings may be written.
                                     dialog.Press(VK_ESCAPE);
                                 });
    EXPECT_EQ(result, 0);
    // With an owner this shows that closing enabled it again; without one, that the unrelated
    // window was left alone.
    EXPECT_TRUE(IsWindowEnabled(host.get()));
    EXPECT_FALSE(plugin.SettingsText().has_value());
}

// The case name becomes part of the test name, so each must be unique and made of letters and
// digits.
INSTANTIATE_TEST_SUITE_P(Numbers, FunctionNumberTest, ::testing::ValuesIn(kFunctionNumberCases),
                         [](const ::testing::TestParamInfo<FunctionNumberCase>& info) { return info.param.name; });

}  // namespace
}  // namespace vellis
