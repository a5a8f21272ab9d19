/*
 * Finds a modal dialog from a helper thread, posts input to it and polls until the effect is
 * visible. The polling is needed because a posted message returns before it is handled. RunDialog
 * ties this together: the calling thread blocks in the dialog while the helper runs the person's
 * steps through a DialogDriver. Dialogs that remain open are ended, so that the calling thread
 * gets free again.
 */
#include "tests/wine/dialog_driver.h"

#include <gtest/gtest.h>

#include <cctype>
#include <thread>
#include <vector>

namespace vellis::testing {
namespace {

using std::chrono::milliseconds;
using std::chrono::steady_clock;

constexpr milliseconds kPollInterval{10};

// Builds the lParam that a real key message carries: repeat count 1, the scan code from bit 16,
// Alt in bit 29, and for a release bits 30 and 31. Enter has scan code 0x1C, which gives 0x1C0001
// when pressed and 0xC01C0001 when released.
LPARAM KeyParam(UINT virtual_key, bool release, bool alt = false) {
    const UINT scan = MapVirtualKeyA(virtual_key, MAPVK_VK_TO_VSC);
    LPARAM param = 1 | (static_cast<LPARAM>(scan) << 16);
    if (alt) param |= LPARAM{1} << 29;
    if (release) param |= (LPARAM{1} << 30) | (LPARAM{1} << 31);
    return param;
}

// Whether keystrokes reach the dialog: it is the thread's active window and
// the focus is on it or on one of its controls. Activation moves the focus
// only after the window has become active.
bool TakesKeystrokes(HWND dialog, DWORD thread) {
    GUITHREADINFO info{};
    info.cbSize = sizeof info;
    if (!GetGUIThreadInfo(thread, &info) || info.hwndActive != dialog) return false;
    return info.hwndFocus == dialog || (info.hwndFocus && IsChild(dialog, info.hwndFocus));
}

// The dialog of the thread with this caption, once it is visible and takes
// keystrokes.
HWND FindDialogOfThread(const char* caption, DWORD thread) {
    HWND found = nullptr;
    WaitUntil([&] {
        // The search covers the whole desktop, so the thread check below rejects a dialog with the
        // same caption that belongs to another thread.
        HWND dialog = FindWindowA("#32770", caption);
        if (dialog && GetWindowThreadProcessId(dialog, nullptr) == thread && IsWindowVisible(dialog) &&
            TakesKeystrokes(dialog, thread)) {
            found = dialog;
        }
        return found != nullptr;
    }, kDialogAppearTimeout);
    return found;
}

// A class name longer than the buffer is cut to 15 characters and so cannot equal the dialog
// class. Returning TRUE continues the enumeration.
BOOL CALLBACK CollectDialog(HWND window, LPARAM list) {
    char name[16] = {};
    GetClassNameA(window, name, sizeof name);
    if (std::string(name) == "#32770") reinterpret_cast<std::vector<HWND>*>(list)->push_back(window);
    return TRUE;
}

// Ends every dialog that the thread shows, so that its modal loop returns.
void EndDialogsOfThread(DWORD thread) {
    std::vector<HWND> dialogs;
    EnumThreadWindows(thread, CollectDialog, reinterpret_cast<LPARAM>(&dialogs));
    for (HWND dialog : dialogs) {
        EndDialog(dialog, IDCANCEL);
        // EndDialog only marks the dialog as ended. The empty message wakes its loop, which then
        // notices the mark.
        PostMessageA(dialog, WM_NULL, 0, 0);
    }
}

}  // namespace

// The condition is tested before the deadline, so it runs at least once, even with a timeout of
// zero.
bool WaitUntil(const std::function<bool()>& done, milliseconds timeout) {
    const auto deadline = steady_clock::now() + timeout;
    for (;;) {
        if (done()) return true;
        if (steady_clock::now() >= deadline) return false;
        std::this_thread::sleep_for(kPollInterval);
    }
}

// The timeout keeps a stuck dialog thread from blocking the helper. Without an answer the text is
// empty, and at most 4095 characters are returned.
std::string DialogDriver::Text(int id) const {
    char text[4096] = {};
    DWORD_PTR copied = 0;
    SendMessageTimeoutA(Control(id), WM_GETTEXT, sizeof text, reinterpret_cast<LPARAM>(text), SMTO_NORMAL,
                        static_cast<UINT>(kStepTimeout.count()), &copied);
    return text;
}

// Asks for the state of the dialog's thread, because GetFocus would report only that of the
// calling thread.
HWND DialogDriver::FocusedWindow() const {
    GUITHREADINFO info{};
    info.cbSize = sizeof info;
    if (!GetGUIThreadInfo(thread_, &info)) return nullptr;
    return info.hwndFocus;
}

int DialogDriver::FocusedId() const {
    HWND focus = FocusedWindow();
    return focus && GetParent(focus) == dialog_ ? GetDlgCtrlID(focus) : 0;
}

void DialogDriver::Focus(int id) {
    // Posted because the focus has to be set by the dialog's own thread. TRUE says that the first
    // argument is a control's handle.
    PostMessageA(dialog_, WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(Control(id)), TRUE);
    ExpectFocus(id);
}

void DialogDriver::ExpectFocus(int id) {
    EXPECT_TRUE(WaitUntil([&] { return FocusedId() == id; }))
        << "control " << id << " does not get the focus; control " << FocusedId() << " has it";
}

void DialogDriver::Type(const std::string& text) {
    HWND target = FocusedWindow();
    // The unsigned type keeps bytes from 0x80 upwards from turning into negative character codes.
    for (unsigned char c : text) PostMessageA(target, WM_CHAR, c, 1);
}

void DialogDriver::Replace(int id, const std::string& text) {
    Focus(id);
    // Typing replaces the selection; an empty text is typed as a Backspace.
    Type(text.empty() ? std::string("\b") : text);
    // Waits until the characters have arrived, so that a following click cannot act on half-typed
    // text.
    ExpectText(id, text);
}

// Goes to the dialog itself when no control has the focus.
void DialogDriver::Press(UINT virtual_key) {
    HWND target = FocusedWindow();
    if (!target) target = dialog_;
    PostMessageA(target, WM_KEYDOWN, virtual_key, KeyParam(virtual_key, false));
    PostMessageA(target, WM_KEYUP, virtual_key, KeyParam(virtual_key, true));
}

// Posts only the character message, which is what the dialog matches against access keys. The
// capital letter equals the virtual key code and serves to find the scan code.
void DialogDriver::PressAlt(char letter) {
    HWND target = FocusedWindow();
    if (!target) target = dialog_;
    const UINT key = static_cast<UINT>(std::toupper(static_cast<unsigned char>(letter)));
    PostMessageA(target, WM_SYSCHAR, static_cast<unsigned char>(letter), KeyParam(key, false, true));
}

void DialogDriver::Click(int id) {
    HWND control = Control(id);
    ASSERT_NE(control, nullptr) << "no control " << id;
    RECT client{};
    GetClientRect(control, &client);
    // In the control's own coordinates: an area of 75 by 23 is clicked at 37, 11.
    const LPARAM middle = MAKELPARAM((client.right - client.left) / 2, (client.bottom - client.top) / 2);
    PostMessageA(control, WM_LBUTTONDOWN, MK_LBUTTON, middle);
    PostMessageA(control, WM_LBUTTONUP, 0, middle);
}

void DialogDriver::CloseBox() { PostMessageA(dialog_, WM_SYSCOMMAND, SC_CLOSE, 0); }

void DialogDriver::ExpectText(int id, const std::string& text) {
    EXPECT_TRUE(WaitUntil([&] { return Text(id) == text; }))
        << "control " << id << " reads \"" << Text(id) << "\", expected \"" << text << "\"";
}

bool DialogDriver::WaitUntilClosed(milliseconds timeout) const {
    return WaitUntil([&] { return !IsWindow(dialog_); }, timeout);
}

int RunDialog(const char* caption, const std::function<int()>& show,
              const std::function<void(DialogDriver&)>& person) {
    // Taken here because inside the helper the same call would name the helper's thread.
    const DWORD thread = GetCurrentThreadId();
    std::thread helper([&] {
        HWND dialog = FindDialogOfThread(caption, thread);
        if (!dialog) {
            ADD_FAILURE() << "no dialog \"" << caption << "\" appeared";
            EndDialogsOfThread(thread);
            return;
        }
        DialogDriver driver(dialog, thread);
        person(driver);
        if (!driver.WaitUntilClosed()) {
            ADD_FAILURE() << "dialog \"" << caption << "\" was left open";
            EndDialogsOfThread(thread);
        }
    });
    // Blocks until the dialog ends, so the helper must already be running.
    const int result = show();
    // The helper uses this function's arguments by reference and must finish first. If no dialog
    // was shown, this waits until the search times out.
    helper.join();
    return result;
}

}  // namespace vellis::testing
