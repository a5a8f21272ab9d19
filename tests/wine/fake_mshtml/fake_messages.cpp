/*
 * Makes a message-only window and posts private messages to it, which its procedure counts once
 * the owning thread dispatches them. A count thus proves that the thread pumped messages.
 */
#include "fake_messages.h"

#include "fake_state.h"

namespace fake {
namespace {

const wchar_t kClassName[] = L"VellisFakeEngineMessages";
// WM_APP starts the range left to applications, so no system message is counted by mistake.
const UINT kCountedMessage = WM_APP + 1;

LRESULT CALLBACK CountingProcedure(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
    if (message == kCountedMessage) {
        CountDispatchedMessage();
        return 0;
    }
    return DefWindowProcW(window, message, wparam, lparam);
}

HINSTANCE ThisModule() {
    HMODULE module = nullptr;
    // Finds the module by an address inside it, which also works in a DLL. The reference count is
    // left alone, so there is nothing to free.
    GetModuleHandleExW(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                       reinterpret_cast<LPCWSTR>(&CountingProcedure), &module);
    return module;
}

}  // namespace

HWND CreateMessageWindow() {
    WNDCLASSW window_class = {};
    window_class.lpfnWndProc = CountingProcedure;
    window_class.hInstance = ThisModule();
    window_class.lpszClassName = kClassName;
    RegisterClassW(&window_class);  // fails harmlessly once registered
    return CreateWindowExW(0, kClassName, L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, ThisModule(), nullptr);
}

void PostCountedMessage(HWND window) {
    if (window) PostMessageW(window, kCountedMessage, 0, 0);
}

}  // namespace fake
