// Every way of closing the About box closes it and changes nothing.
#include <windows.h>

#include <gtest/gtest.h>

#include <functional>
#include <ostream>

#include "tests/wine/config_fields.h"
#include "tests/wine/dialog_driver.h"
#include "tests/wine/plugin_copy.h"

namespace vellis {
namespace {

using namespace vellis::testing;

struct AboutCase {
    const char* name;
    // Runs on the helper thread while the box is open, and has to end it.
    std::function<void(DialogDriver&)> person;
};

const AboutCase kAboutCases[] = {
    {"ClickOk", [](DialogDriver& d) { d.Click(IDOK); }},
    {"Enter", [](DialogDriver& d) { d.Press(VK_RETURN); }},
    {"Escape", [](DialogDriver& d) { d.Press(VK_ESCAPE); }},
    {"CloseBox", [](DialogDriver& d) { d.CloseBox(); }},
};

// Failures name the case rather than dumping its bytes.
void PrintTo(const AboutCase& test, std::ostream* out) { *out << test.name; }

class AboutBoxTest : public ::testing::TestWithParam<AboutCase> {};

TEST_P(AboutBoxTest, ClosesAndChangesNothing) {
    // Starts from values that all differ from the defaults, so a silent reset would show.
    PluginCopy plugin(kCustomSettings);
    HostWindow host;
    // Function number 0 opens the About box; the configuration dialog tests use 1, 2 and -1.
    const int result =
        RunDialog(kAboutCaption, [&] { return plugin.ConfigurationDlg(host.get(), 0); }, GetParam().person);
    // The result is 0 however the box is closed.
    EXPECT_EQ(result, 0);
    EXPECT_EQ(plugin.SettingsBytes(), kCustomSettings);
    EXPECT_EQ(plugin.Info(2), kCustomFields.markdown);
    EXPECT_EQ(plugin.Info(4), kCustomFields.html);
    // Goes through the configuration dialog, to show that the values in memory are untouched as
    // well as the file.
    EXPECT_EQ(FieldsOnReopening(plugin, host.get()), kCustomFields);
}

// The case name becomes part of the test name, so it must be unique and made of letters, digits or
// underscores.
INSTANTIATE_TEST_SUITE_P(Closing, AboutBoxTest, ::testing::ValuesIn(kAboutCases),
                         [](const ::testing::TestParamInfo<AboutCase>& info) { return info.param.name; });

}  // namespace
}  // namespace vellis
