// The configuration dialog of the real module, used as a person would: the
// plug-in shows it on the test's thread, a helper thread types and clicks.
#include <windows.h>

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <ostream>
#include <string>

#include "tests/wine/config_fields.h"
#include "tests/wine/dialog_driver.h"
#include "tests/wine/plugin_copy.h"

namespace vellis {
namespace {

using namespace vellis::testing;

// One run of the dialog: the file before it, what it shows, what is done in it, and what must
// remain afterwards.
struct ConfigCase {
    const char* name;
    std::optional<std::string> settings_before;  // nullopt: no settings file
    // The rows use 1, 2 and -1, and each of them must open this same dialog.
    int function_number;
    Fields shown;                                // what the dialog shows on opening
    std::function<void(DialogDriver&)> person;   // what the person does, ending the dialog
    std::optional<Fields> saved;                 // nullopt: nothing is stored or written
};

// Rows that cancel type something first, so that a value stored by mistake would be noticed. A
// null saved value means that the earlier state must hold, both in the file and in memory.
const ConfigCase kConfigCases[] = {
    {"OpeningWithoutFileShowsDefaultsAndCancelKeepsThem", std::nullopt, 1, kDefaultFields,
     [](DialogDriver& d) {
         d.Replace(kWidth, "1234");
         d.Click(IDCANCEL);
     },
     std::nullopt},
    {"WidthWithTrailingTextStoresItsNumber", std::nullopt, 1, kDefaultFields,
     [](DialogDriver& d) {
         // The number is read up to the first character that does not belong to it, so 1024px
         // gives 1024.
         d.Replace(kWidth, "1024px");
         d.Click(IDOK);
     },
     Fields{"1024", "600", kDefaultMarkdown, kDefaultHtml}},
    {"EmptyWidthStoresZero", std::nullopt, 1, kDefaultFields,
     [](DialogDriver& d) {
         // An empty size counts as 0 and is stored as such; the default does not step in here.
         d.Clear(kWidth);
         d.Click(IDOK);
     },
     Fields{"0", "600", kDefaultMarkdown, kDefaultHtml}},
    {"NegativeWidthIsKept", std::nullopt, 2, kDefaultFields,
     [](DialogDriver& d) {
         // The dialog applies no range to the sizes, so a negative one is written as typed.
         d.Replace(kWidth, "-300");
         d.Click(IDOK);
     },
     Fields{"-300", "600", kDefaultMarkdown, kDefaultHtml}},
    {"EveryFieldIsStoredAsTyped", kCustomSettings, -1, kCustomFields,
     [](DialogDriver& d) {
         // Leading blanks and a plus sign are accepted and not kept: the file gets 42. Text
         // without a number, as in the height below, gives 0.
         d.Replace(kWidth, "  +42");
         d.Replace(kHeight, "abc");
         d.Replace(kMarkdownList, "*.a;*.b");
         d.Clear(kHtmlList);
         d.Click(IDOK);
     },
     Fields{"42", "0", "*.a;*.b", ""}},
    {"DefaultListsThenCancelChangesNothing", std::nullopt, 1, kDefaultFields,
     [](DialogDriver& d) {
         d.Replace(kWidth, "1234");
         d.Replace(kMarkdownList, "*.txt");
         d.Replace(kHtmlList, "*.xhtml");
         d.Click(kDefaultLists);
         // The button fills the lists at once and leaves the typed width alone. Nothing is stored
         // yet, as the cancel that follows shows.
         ExpectFields(d, {"1234", "600", kDefaultMarkdown, kDefaultHtml});
         d.Click(IDCANCEL);
     },
     std::nullopt},
    {"DefaultListsThenCancelKeepsTheFile", kCustomSettings, 1, kCustomFields,
     [](DialogDriver& d) {
         d.Click(kDefaultLists);
         ExpectFields(d, {"1280", "720", kDefaultMarkdown, kDefaultHtml});
         d.Click(IDCANCEL);
     },
     std::nullopt},
    {"DefaultListsThenOkSavesThemWithTheTypedSizes", kCustomSettings, 1, kCustomFields,
     [](DialogDriver& d) {
         // The typed width must survive the button and be saved together with the lists that it
         // fills in.
         d.Replace(kWidth, "640");
         d.Click(kDefaultLists);
         ExpectFields(d, {"640", "720", kDefaultMarkdown, kDefaultHtml});
         d.Click(IDOK);
     },
     Fields{"640", "720", kDefaultMarkdown, kDefaultHtml}},
    {"DefaultSizesFillOnlyTheSizeFields", kCustomSettings, 1, kCustomFields,
     [](DialogDriver& d) {
         // The counterpart of the lists button: the sizes change and the custom lists stay.
         d.Click(kDefaultSizes);
         ExpectFields(d, {"800", "600", "*.txt", "*.xhtml"});
         d.Click(IDOK);
     },
     Fields{"800", "600", "*.txt", "*.xhtml"}},
    {"DefaultSizesThenCancelChangesNothing", kCustomSettings, 2, kCustomFields,
     [](DialogDriver& d) {
         d.Click(kDefaultSizes);
         ExpectFields(d, {"800", "600", "*.txt", "*.xhtml"});
         d.Click(IDCANCEL);
     },
     std::nullopt},
    {"ClearedMarkdownListStaysEmpty", std::nullopt, 1, kDefaultFields,
     [](DialogDriver& d) {
         d.Clear(kMarkdownList);
         d.Click(IDOK);
     },
     Fields{"800", "600", "", kDefaultHtml}},
    {"EnterInTheWidthFieldActsAsOk", std::nullopt, 2, kDefaultFields,
     [](DialogDriver& d) {
         d.Replace(kWidth, "1111");
         // Pressed while an edit field has the focus, not the OK button, so the dialog itself has
         // to turn Enter into OK.
         d.Press(VK_RETURN);
     },
     Fields{"1111", "600", kDefaultMarkdown, kDefaultHtml}},
    {"EnterInTheHtmlListActsAsOk", kCustomSettings, -1, kCustomFields,
     [](DialogDriver& d) {
         d.Replace(kHtmlList, "*.xht");
         d.Press(VK_RETURN);
     },
     Fields{"1280", "720", "*.txt", "*.xht"}},
    {"EscapeActsAsCancel", std::nullopt, -1, kDefaultFields,
     [](DialogDriver& d) {
         d.Replace(kWidth, "1111");
         d.Replace(kMarkdownList, "*.txt");
         d.Press(VK_ESCAPE);
     },
     std::nullopt},
    {"CloseBoxActsAsCancel", kCustomSettings, 2, kCustomFields,
     [](DialogDriver& d) {
         d.Replace(kWidth, "1111");
         d.Replace(kHtmlList, "*.txt");
         d.CloseBox();
     },
     std::nullopt},
    // A field gone before OK (a host's hook may close a control): the read
    // fails, so nothing is stored or saved, not even the fields before it.
    {"AFieldThatCannotBeReadStoresNothing", kCustomSettings, 1, kCustomFields,
     [](DialogDriver& d) {
         d.Replace(kWidth, "640");
         d.Replace(kMarkdownList, "*.changed");
         // The control's own thread destroys it, as WM_CLOSE asks.
         SendMessageA(d.Control(kHtmlList), WM_CLOSE, 0, 0);
         // OK must not be clicked before the control is gone. If the wait fails, the assertion
         // leaves only this function; the dialog stays open, and RunDialog reports and ends it.
         ASSERT_TRUE(WaitUntil([&] { return d.Control(kHtmlList) == nullptr; }));
         d.Click(IDOK);
     },
     std::nullopt},
    {"AccessKeysReachFieldsAndButtons", kCustomSettings, 1, kCustomFields,
     [](DialogDriver& d) {
         // Starts from custom values, so that the defaults seen later can only come from the two
         // buttons.
         d.PressAlt('h');
         d.ExpectFocus(kHtmlList);
         d.PressAlt('e');
         d.ExpectFocus(kMarkdownList);
         d.PressAlt('i');
         d.ExpectFocus(kWidth);
         // These two keys press the default buttons, which between them reset all four fields.
         d.PressAlt('f');
         d.PressAlt('d');
         ExpectFields(d, kDefaultFields);
         d.PressAlt('o');
     },
     kDefaultFields},
};

// Failures name the case rather than dumping its bytes.
void PrintTo(const ConfigCase& test, std::ostream* out) { *out << test.name; }

class ConfigDialogTest : public ::testing::TestWithParam<ConfigCase> {};

// Follows one row through every place where a value can live: the file, the module's memory, a
// second dialog, and the module after a reload.
TEST_P(ConfigDialogTest, StoresWhatTheDialogConfirms) {
    const ConfigCase& test = GetParam();
    PluginCopy plugin(test.settings_before);
    HostWindow host;
    const int result = RunDialog(kConfigCaption,
                                 [&] { return plugin.ConfigurationDlg(host.get(), test.function_number); },
                                 [&](DialogDriver& dialog) {
                                     // Waits for the fields before anything is typed, so a row
                                     // acts on a filled dialog. The focus check after it matters
                                     // to rows that press keys without choosing a field.
                                     ExpectFields(dialog, test.shown);
                                     dialog.ExpectFocus(kWidth);
                                     test.person(dialog);
                                 });
    // OK and cancel both return 0, so the result does not tell whether anything was saved.
    EXPECT_EQ(result, 0);

    if (test.saved) {
        EXPECT_EQ(plugin.SettingsText(), ExpectedSettingsText(*test.saved));
    } else {
        // Compares the raw bytes, so even a change of line ends counts. With no file before, there
        // must be none now.
        EXPECT_EQ(plugin.SettingsBytes(), test.settings_before);
    }
    // In memory: the information texts and the fields of the next dialog.
    const Fields& now = test.saved ? *test.saved : test.shown;
    EXPECT_EQ(plugin.Info(2), now.markdown);
    EXPECT_EQ(plugin.Info(4), now.html);
    // This second dialog is left with Esc, so the look itself stores nothing before the reload.
    EXPECT_EQ(FieldsOnReopening(plugin, host.get()), now);
    // Loaded again, from the file.
    plugin.Reload();
    // Only the lists are compared after the reload. Sizes such as -300 or 0, which some rows save,
    // are out of range and load as defaults.
    EXPECT_EQ(plugin.Info(2), now.markdown);
    EXPECT_EQ(plugin.Info(4), now.html);
}

INSTANTIATE_TEST_SUITE_P(Cases, ConfigDialogTest, ::testing::ValuesIn(kConfigCases),
                         [](const ::testing::TestParamInfo<ConfigCase>& info) { return info.param.name; });

// Each Tab must be seen to arrive before the next is sent, since a key goes to the control that
// has the focus at that moment.
TEST(ConfigDialogKeyboard, TabVisitsTheControlsInTemplateOrder) {
    PluginCopy plugin;
    HostWindow host;
    RunDialog(kConfigCaption, [&] { return plugin.ConfigurationDlg(host.get(), 1); },
              [&](DialogDriver& dialog) {
                  dialog.ExpectFocus(kWidth);
                  // The list ends with the width field again: after Cancel the order wraps round
                  // to the first control.
                  for (int id : {kHeight, kDefaultSizes, kMarkdownList, kHtmlList, kDefaultLists, IDOK, IDCANCEL,
                                 kWidth}) {
                      dialog.Press(VK_TAB);
                      dialog.ExpectFocus(id);
                  }
                  // Ends the dialog; left open, it would be reported as a failure.
                  dialog.Press(VK_ESCAPE);
              });
}

}  // namespace
}  // namespace vellis
