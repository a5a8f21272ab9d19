// The compiled dialog templates of the module, read back from its resources
// and compared control by control with the intended layout.
#include <windows.h>

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "tests/wine/dialog_template.h"
#include "tests/wine/plugin_copy.h"

namespace vellis {
namespace {

using testing::DialogTemplate;
using testing::PluginCopy;

// Ordinals by which a dialog template names the system's predefined window classes. A control that
// uses one has no class name, which the test checks as well.
constexpr uint16_t kButton = 0x0080;
constexpr uint16_t kEdit = 0x0081;
constexpr uint16_t kStatic = 0x0082;

// DS_SETFONT makes the reader expect the font fields after the caption. Together with DS_FIXEDSYS
// it forms DS_SHELLFONT, which goes with the "MS Shell Dlg" typeface checked below.
constexpr uint32_t kDialogStyle = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_SETFONT | DS_FIXEDSYS;
// SS_LEFT, like ES_LEFT and BS_PUSHBUTTON below, is zero and stands here to state the intent. The
// value is 0x40000000 | 0x10000000 = 0x50000000.
constexpr uint32_t kStaticStyle = WS_CHILD | WS_VISIBLE | SS_LEFT;
constexpr uint32_t kEditStyle = WS_CHILD | WS_VISIBLE | ES_LEFT | ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP;
constexpr uint32_t kButtonStyle = WS_CHILD | WS_VISIBLE | BS_PUSHBUTTON | WS_TABSTOP;
constexpr uint32_t kDefaultButtonStyle = WS_CHILD | WS_VISIBLE | BS_DEFPUSHBUTTON | WS_TABSTOP;

// One control as it should appear in the template. Positions and sizes are in dialog units, not
// pixels, so they do not depend on the font's actual size.
struct ExpectedControl {
    uint16_t window_class;
    int32_t id;
    const char* text;
    int16_t x, y, cx, cy;
    uint32_t style;
};

// One dialog with its controls in template order. The name labels the test case, while resource_id
// finds the template in the module.
struct ExpectedDialog {
    const char* name;
    int resource_id;
    const char* caption;
    int16_t cx, cy;
    std::vector<ExpectedControl> controls;
};

// The order of the controls matters: the test compares them by index, and Windows takes the tab
// order from it. Labels have the id -1, which matches because the reader takes the id as a signed
// 32-bit number. WS_GROUP is added where a new group of controls starts.
const ExpectedDialog kExpectedDialogs[] = {
    {"About", 101, "About vellis.spi", 150, 70,
     {
         {kButton, IDOK, "OK", 46, 52, 50, 14, kDefaultButtonStyle},
         {kStatic, -1, "vellis.spi  v0.10 (2014/01/03)", 10, 7, 116, 10, kStaticStyle},
         {kStatic, -1, "A Susie plugin to render", 17, 17, 79, 8, kStaticStyle},
         {kStatic, -1, "Written by Brill!", 17, 38, 62, 12, kStaticStyle},
         {kStatic, -1, "Markdown/HTML file", 74, 29, 67, 8, kStaticStyle},
     }},
    {"Configuration", 102, "vellis.spi config", 198, 120,
     {
         {kStatic, -1, "Initial size(&I)", 9, 4, 44, 8, kStaticStyle},
         {kStatic, -1, "W:", 13, 18, 10, 8, kStaticStyle},
         {kEdit, 1005, "", 26, 17, 39, 14, kEditStyle | WS_GROUP},
         {kStatic, -1, "x", 73, 19, 8, 8, kStaticStyle},
         {kStatic, -1, "H:", 84, 19, 10, 8, kStaticStyle},
         {kEdit, 1006, "", 95, 17, 40, 14, kEditStyle},
         {kButton, 1004, "Default(&F)", 145, 17, 50, 14, kButtonStyle},
         {kStatic, -1, "Markdown extension(&E)", 9, 40, 79, 8, kStaticStyle},
         {kEdit, 1001, "", 9, 51, 132, 14, kEditStyle | WS_GROUP},
         {kStatic, -1, "HTML extension(&H)", 9, 69, 67, 8, kStaticStyle},
         {kEdit, 1002, "", 9, 80, 132, 14, kEditStyle},
         {kButton, 1003, "Default(&D)", 145, 66, 50, 14, kButtonStyle},
         {kButton, IDOK, "&OK", 41, 101, 43, 14, kDefaultButtonStyle | WS_GROUP},
         {kButton, IDCANCEL, "&Cancel", 106, 101, 40, 14, kButtonStyle},
     }},
};

// Failures name the template rather than dumping its bytes.
void PrintTo(const ExpectedDialog& dialog, std::ostream* out) { *out << dialog.name; }

class DialogTemplateTest : public ::testing::TestWithParam<ExpectedDialog> {};

// EnumResourceLanguagesA calls this once for each language of the resource. The vector travels
// through the LONG_PTR argument, and returning TRUE keeps the enumeration going so that a second
// language would be noticed.
BOOL CALLBACK CollectLanguage(HMODULE, LPCSTR, LPCSTR, WORD language, LONG_PTR list) {
    reinterpret_cast<std::vector<WORD>*>(list)->push_back(language);
    return TRUE;
}

TEST_P(DialogTemplateTest, MatchesTheLayout) {
    const ExpectedDialog& expected = GetParam();
    // The module must stay loaded while its resource bytes are read, so the copy lives for the
    // whole test.
    PluginCopy plugin;
    HMODULE module = plugin.module();
    ASSERT_NE(module, nullptr);

    std::vector<WORD> languages;
    EnumResourceLanguagesA(module, RT_DIALOG, MAKEINTRESOURCEA(expected.resource_id),
                           CollectLanguage, reinterpret_cast<LONG_PTR>(&languages));
    // Exactly one language is expected. A stray neutral or second version would fail here, even
    // though the lookup below would still find the US English one.
    EXPECT_EQ(languages, std::vector<WORD>{MAKELANGID(LANG_ENGLISH, SUBLANG_ENGLISH_US)});

    HRSRC resource = FindResourceExA(module, RT_DIALOG, MAKEINTRESOURCEA(expected.resource_id),
                                     MAKELANGID(LANG_ENGLISH, SUBLANG_ENGLISH_US));
    ASSERT_NE(resource, nullptr);
    HGLOBAL loaded = LoadResource(module, resource);
    ASSERT_NE(loaded, nullptr);
    // SizeofResource bounds the reader. The locked pointer leads into the module's own data and
    // needs no release.
    const auto dialog = testing::ReadDialogTemplateEx(LockResource(loaded), SizeofResource(module, resource));
    ASSERT_TRUE(dialog.has_value()) << "not an extended dialog template";

    EXPECT_EQ(dialog->help_id, 0u);
    EXPECT_EQ(dialog->ex_style, 0u);
    EXPECT_EQ(dialog->style, kDialogStyle);
    EXPECT_EQ(dialog->x, 0);
    EXPECT_EQ(dialog->y, 0);
    EXPECT_EQ(dialog->cx, expected.cx);
    EXPECT_EQ(dialog->cy, expected.cy);
    EXPECT_EQ(dialog->menu.ordinal, 0);
    EXPECT_EQ(dialog->menu.name, "");
    EXPECT_EQ(dialog->window_class.ordinal, 0);
    EXPECT_EQ(dialog->window_class.name, "");
    EXPECT_EQ(dialog->caption, expected.caption);
    EXPECT_EQ(dialog->point_size, 8);
    EXPECT_EQ(dialog->weight, 0);
    EXPECT_EQ(dialog->italic, 0);
    EXPECT_EQ(dialog->charset, DEFAULT_CHARSET);
    EXPECT_EQ(dialog->typeface, "MS Shell Dlg");

    // An assertion that stops the test, because the loop indexes both lists by the same i.
    ASSERT_EQ(dialog->items.size(), expected.controls.size());
    for (std::size_t i = 0; i < expected.controls.size(); ++i) {
        const ExpectedControl& want = expected.controls[i];
        const testing::DialogItem& item = dialog->items[i];
        // Adds the control's index, text and id to each failure in this iteration, since a bare
        // coordinate would not tell which control is wrong.
        SCOPED_TRACE("control " + std::to_string(i) + " \"" + want.text + "\" (id " + std::to_string(want.id) + ")");
        EXPECT_EQ(item.window_class.ordinal, want.window_class);
        EXPECT_EQ(item.window_class.name, "");
        EXPECT_EQ(item.id, want.id);
        EXPECT_EQ(item.title.ordinal, 0);
        EXPECT_EQ(item.title.name, want.text);
        EXPECT_EQ(item.x, want.x);
        EXPECT_EQ(item.y, want.y);
        EXPECT_EQ(item.cx, want.cx);
        EXPECT_EQ(item.cy, want.cy);
        // Style bits are hard to compare in decimal, so the message repeats both values in hex.
        EXPECT_EQ(item.style, want.style) << std::hex << "0x" << item.style << " instead of 0x" << want.style;
        EXPECT_EQ(item.ex_style, 0u);
        EXPECT_EQ(item.help_id, 0u);
        EXPECT_EQ(item.extra_count, 0);
    }
}

// Names the cases after the templates, as in Templates/DialogTemplateTest.MatchesTheLayout/About.
// Names must therefore be unique and made of characters that googletest accepts.
INSTANTIATE_TEST_SUITE_P(Templates, DialogTemplateTest, ::testing::ValuesIn(kExpectedDialogs),
                         [](const ::testing::TestParamInfo<ExpectedDialog>& info) { return info.param.name; });

}  // namespace
}  // namespace vellis
