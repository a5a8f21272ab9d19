// Drives a real modal dialog of this process from a second thread, the way a
// person at the keyboard and mouse would: keystrokes and clicks are posted to
// the dialog thread's queue, so its dialog loop handles them as real input.
#pragma once

#include <windows.h>

#include <chrono>
#include <functional>
#include <string>

namespace vellis::testing {

// How long a dialog may take to appear, and any one step to take effect.
constexpr std::chrono::milliseconds kDialogAppearTimeout{10000};
constexpr std::chrono::milliseconds kStepTimeout{5000};

// Polls `done` until it holds or `timeout` has passed; true if it held.
bool WaitUntil(const std::function<bool()>& done, std::chrono::milliseconds timeout = kStepTimeout);

class DialogDriver {
public:
    DialogDriver(HWND dialog, DWORD dialog_thread) : dialog_(dialog), thread_(dialog_thread) {}

    HWND dialog() const { return dialog_; }
    HWND Control(int id) const { return GetDlgItem(dialog_, id); }

    // The control's text as the control itself reports it.
    std::string Text(int id) const;
    // The id of the control that has the keyboard focus; 0 when none has.
    int FocusedId() const;

    // Moves the focus to the control as the Tab key does (an edit's whole text
    // gets selected) and waits until it has arrived.
    void Focus(int id);
    // Types the characters into the focused control.
    void Type(const std::string& text);
    // Focuses the field, types text over its selected content and waits until
    // the field reads `text`.
    void Replace(int id, const std::string& text);
    // Focuses the field and deletes its whole text with Backspace.
    void Clear(int id) { Replace(id, ""); }
    // Presses and releases a key on the focused control.
    void Press(UINT virtual_key);
    // Presses a key together with Alt (an access key).
    void PressAlt(char letter);
    // Clicks the middle of the control with the left mouse button.
    void Click(int id);
    // Clicks the close box of the caption.
    void CloseBox();

    // Wait for the field to read `text`, or for the control to have the focus;
    // a failure names the control.
    void ExpectText(int id, const std::string& text);
    void ExpectFocus(int id);
    bool WaitUntilClosed(std::chrono::milliseconds timeout = kStepTimeout) const;

private:
    HWND FocusedWindow() const;

    HWND dialog_;
    DWORD thread_;
};

// Runs `show`, which shows a modal dialog on the calling thread and returns
// when it has ended, while a helper thread finds the dialog by its caption
// and runs `person` on it. A dialog that does not appear, or that the person
// leaves open, fails the test and is ended so that `show` returns. The result
// is the result of `show`.
int RunDialog(const char* caption, const std::function<int()>& show,
              const std::function<void(DialogDriver&)>& person);

}  // namespace vellis::testing
