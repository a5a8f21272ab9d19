// The About box (template 101) and the configuration dialog (template 102),
// both from the plug-in module's own resources.
#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "plugin/guarded_call.h"
#include "plugin/module_life.h"
#include "plugin/plugin_info_table.h"
#include "resources/resource_ids.h"
#include "settings/config_dialogs.h"
#include "settings/plugin_settings.h"

namespace vellis {
namespace {

void SetControlText(HWND dialog, int control, const char* text) {
    SendDlgItemMessageA(dialog, control, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text));
}

std::string ControlText(HWND dialog, int control) {
    const LRESULT length = SendDlgItemMessageA(dialog, control, WM_GETTEXTLENGTH, 0, 0);
    std::vector<char> buffer(static_cast<std::size_t>(length > 0 ? length : 0) + 1, '\0');
    SendDlgItemMessageA(dialog, control, WM_GETTEXT, buffer.size(), reinterpret_cast<LPARAM>(buffer.data()));
    return std::string(buffer.data());
}

void SetControlNumber(HWND dialog, int control, int value) {
    char number[16];
    std::snprintf(number, sizeof number, "%d", value);
    SetControlText(dialog, control, number);
}

// Puts the four current settings into the edit controls.
void FillConfigDialog(HWND dialog) {
    const PluginSettings& settings = Settings();
    SetControlNumber(dialog, IDC_INITIAL_WIDTH, settings.initial_width);
    SetControlNumber(dialog, IDC_INITIAL_HEIGHT, settings.initial_height);
    SetControlText(dialog, IDC_MARKDOWN_EXTENSIONS, settings.markdown_extensions.c_str());
    SetControlText(dialog, IDC_HTML_EXTENSIONS, settings.html_extensions.c_str());
}

// Stores the four edit controls' texts in the settings, each as soon as it is
// read. No value is refused.
bool ReadConfigDialog(HWND dialog) {
    PluginSettings& settings = Settings();
    settings.initial_width = std::atoi(ControlText(dialog, IDC_INITIAL_WIDTH).c_str());
    settings.initial_height = std::atoi(ControlText(dialog, IDC_INITIAL_HEIGHT).c_str());
    settings.markdown_extensions = ControlText(dialog, IDC_MARKDOWN_EXTENSIONS);
    settings.html_extensions = ControlText(dialog, IDC_HTML_EXTENSIONS);
    return true;
}

INT_PTR CALLBACK AboutDialogProc(HWND dialog, UINT message, WPARAM wparam, LPARAM /*lparam*/) {
    if (message == WM_COMMAND) {
        const int control = LOWORD(wparam);
        if (control == IDOK || control == IDCANCEL) EndDialog(dialog, control);
    }
    return 0;
}

INT_PTR CALLBACK ConfigDialogProc(HWND dialog, UINT message, WPARAM wparam, LPARAM /*lparam*/) {
    // The procedure runs inside the platform's dialog loop: nothing may be
    // thrown through it.
    return GuardedCall(0, [&] {
        if (message == WM_INITDIALOG) {
            FillConfigDialog(dialog);
            return 1;  // the platform focuses the first tab stop, the width field
        }
        if (message != WM_COMMAND) return 0;
        switch (LOWORD(wparam)) {
            case IDOK:
                if (ReadConfigDialog(dialog)) SaveSettings();
                EndDialog(dialog, IDOK);
                break;
            case IDCANCEL:
                EndDialog(dialog, IDCANCEL);
                break;
            case IDC_DEFAULT_EXTENSIONS:
                SetControlText(dialog, IDC_MARKDOWN_EXTENSIONS, kDefaultMarkdownExtensions);
                SetControlText(dialog, IDC_HTML_EXTENSIONS, kDefaultHtmlExtensions);
                break;
            case IDC_DEFAULT_SIZE:
                // The sister of IDC_DEFAULT_EXTENSIONS: the default sizes go into
                // their fields only; nothing is stored until OK.
                SetControlNumber(dialog, IDC_INITIAL_WIDTH, kDefaultInitialWidth);
                SetControlNumber(dialog, IDC_INITIAL_HEIGHT, kDefaultInitialHeight);
                break;
            default:
                break;
        }
        return 0;
    });
}

}  // namespace

int ShowConfiguration(void* parent_window, int function_number) {
    const bool about = function_number == 0;
    // The dialog's own result is of no interest, nor is a failure to show it.
    DialogBoxParamA(static_cast<HINSTANCE>(PluginModule()),
                    MAKEINTRESOURCEA(about ? IDD_VELLIS_ABOUT : IDD_VELLIS_CONFIG),
                    static_cast<HWND>(parent_window), about ? AboutDialogProc : ConfigDialogProc, 0);
    return 0;
}

}  // namespace vellis
