/*
 * Runs one piece of work on several Win32 threads and gives them a critical section to guard what
 * they share. The threads all call the caller's own function object through a pointer, which stays
 * valid because RunOnThreads waits for them before it returns.
 */
#include <windows.h>

#include <vector>

#include "base/unique_handle.h"
#include "tools/vellis/workers.h"

namespace vellis::cli {
namespace {

using ThreadHandle = UniqueHandle<HANDLE, CallOnClose<CloseHandle>>;

DWORD WINAPI RunWork(void* work) {
    (*static_cast<const std::function<void()>*>(work))();
    return 0;
}

}  // namespace

unsigned ProcessorCount() {
    SYSTEM_INFO info{};
    GetSystemInfo(&info);
    return info.dwNumberOfProcessors > 0 ? info.dwNumberOfProcessors : 1;
}

void RunOnThreads(unsigned count, const std::function<void()>& work) {
    std::vector<ThreadHandle> threads;
    for (unsigned i = 1; i < count; ++i) {
        // A count of 4 starts three threads, and 0 or 1 starts none. A thread that cannot be
        // created is skipped.
        ThreadHandle thread(CreateThread(nullptr, 0, RunWork, const_cast<std::function<void()>*>(&work), 0, nullptr));
        if (thread) threads.push_back(std::move(thread));
    }
    work();
    for (const ThreadHandle& thread : threads) WaitForSingleObject(thread.get(), INFINITE);
}

WorkerLock::WorkerLock() : lock_(new CRITICAL_SECTION) { InitializeCriticalSection(static_cast<CRITICAL_SECTION*>(lock_)); }
WorkerLock::~WorkerLock() {
    DeleteCriticalSection(static_cast<CRITICAL_SECTION*>(lock_));
    delete static_cast<CRITICAL_SECTION*>(lock_);
}
// The owning thread may enter again, but std::mutex in the POSIX build forbids that, so shared
// code must not nest locks.
void WorkerLock::Lock() { EnterCriticalSection(static_cast<CRITICAL_SECTION*>(lock_)); }
void WorkerLock::Unlock() { LeaveCriticalSection(static_cast<CRITICAL_SECTION*>(lock_)); }

}  // namespace vellis::cli
