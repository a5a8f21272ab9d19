// The About box (template 101) and the configuration dialog (template 102),
// both from the plug-in module's own resources.
#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "base/guarded_call.h"
#include "base/plugin_info_table.h"
#include "dialogs/config_dialogs.h"
#include "resources/resource_ids.h"
#include "settings/plugin_settings.h"

namespace vellis {
namespace {

void SetControlText(HWND dialog, int control, const char* text) {
    SendDlgItemMessageA(dialog, control, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text));
}

// The control's text; empty when the dialog has no such control to read.
std::optional<std::string> ControlText(HWND dialog, int control) {
    const HWND window = GetDlgItem(dialog, control);
    if (window == nullptr) return std::nullopt;
    const LRESULT length = SendMessageA(window, WM_GETTEXTLENGTH, 0, 0);
    std::vector<char> buffer(static_cast<std::size_t>(length > 0 ? length : 0) + 1, '\0');
    SendMessageA(window, WM_GETTEXT, buffer.size(), reinterpret_cast<LPARAM>(buffer.data()));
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

// Stores the four edit controls' texts in the settings. No value is refused;
// but when a control cannot be read, nothing is stored and the result is
// false, so that no half-read dialog is saved.
bool ReadConfigDialog(HWND dialog) {
    const std::optional<std::string> width = ControlText(dialog, IDC_INITIAL_WIDTH);
    const std::optional<std::string> height = ControlText(dialog, IDC_INITIAL_HEIGHT);
    const std::optional<std::string> markdown = ControlText(dialog, IDC_MARKDOWN_EXTENSIONS);
    const std::optional<std::string> html = ControlText(dialog, IDC_HTML_EXTENSIONS);
    if (!width || !height || !markdown || !html) return false;
    PluginSettings& settings = Settings();
    settings.initial_width = std::atoi(width->c_str());
    settings.initial_height = std::atoi(height->c_str());
    settings.markdown_extensions = *markdown;
    settings.html_extensions = *html;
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
                // As the dialog always has: a write that fails goes unreported.
                if (ReadConfigDialog(dialog)) (void)SaveSettings();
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

int ShowConfiguration(void* module, void* parent_window, int function_number) {
    const bool about = function_number == 0;
    // The dialog's own result is of no interest, nor is a failure to show it.
    DialogBoxParamA(static_cast<HINSTANCE>(module),
                    MAKEINTRESOURCEA(about ? IDD_VELLIS_ABOUT : IDD_VELLIS_CONFIG),
                    static_cast<HWND>(parent_window), about ? AboutDialogProc : ConfigDialogProc, 0);
    return 0;
}

}  // namespace vellis
