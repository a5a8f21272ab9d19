// Messages go to a message-only window of the thread, whose procedure runs
// the posted task when DispatchMessage delivers it.
#include <windows.h>

#include <memory>

#include "tests/support/post_message.h"

namespace vellis::testing {
namespace {

constexpr UINT kRunTask = WM_APP + 1;

LRESULT CALLBACK TaskWindowProc(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
    if (message == kRunTask) {
        // Takes over the pointer that PostToThisThread released, so the task is freed once it has
        // run.
        std::unique_ptr<std::function<void()>> task(reinterpret_cast<std::function<void()>*>(lparam));
        (*task)();
        return 0;
    }
    return DefWindowProcA(window, message, wparam, lparam);
}

HWND TaskWindow() {
    // One window per thread, since a window's messages go to the queue of the thread that created
    // it. On a later thread RegisterClassA fails because the class exists, and the window uses the
    // first registration.
    thread_local HWND window = [] {
        WNDCLASSA window_class{};
        window_class.lpfnWndProc = TaskWindowProc;
        window_class.hInstance = GetModuleHandleA(nullptr);
        window_class.lpszClassName = "VellisTestTasks";
        RegisterClassA(&window_class);
        return CreateWindowExA(0, "VellisTestTasks", "", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr,
                               GetModuleHandleA(nullptr), nullptr);
    }();
    return window;
}

}  // namespace

void PostToThisThread(std::function<void()> message) {
    auto task = std::make_unique<std::function<void()>>(std::move(message));
    // Ownership passes to the queue only if the post succeeds; otherwise task deletes the function
    // here.
    if (PostMessageA(TaskWindow(), kRunTask, 0, reinterpret_cast<LPARAM>(task.get()))) task.release();
}

}  // namespace vellis::testing
