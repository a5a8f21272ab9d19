#include <windows.h>

#include "base/unique_handle.h"
#include "platform/worker_thread.h"

namespace vellis::platform {
namespace {

DWORD WINAPI RunWork(void* work) {
    (*static_cast<const std::function<void()>*>(work))();
    return 0;
}

}  // namespace

bool RunWithStack(std::size_t stack_bytes, const std::function<void()>& work) {
    // The size is the stack's reservation; pages are committed as it grows.
    const UniqueHandle<HANDLE, CallOnClose<CloseHandle>> thread(
        CreateThread(nullptr, stack_bytes, RunWork, const_cast<std::function<void()>*>(&work),
                     STACK_SIZE_PARAM_IS_A_RESERVATION, nullptr));
    if (!thread) return false;
    WaitForSingleObject(thread.get(), INFINITE);
    return true;
}

}  // namespace vellis::platform
