#include <mutex>
#include <system_error>
#include <thread>
#include <vector>

#include "tools/vellis/workers.h"

namespace vellis::cli {

unsigned ProcessorCount() {
    const unsigned count = std::thread::hardware_concurrency();
    return count > 0 ? count : 1;
}

void RunOnThreads(unsigned count, const std::function<void()>& work) {
    std::vector<std::thread> threads;
    try {
        for (unsigned i = 1; i < count; ++i) threads.emplace_back(work);
    } catch (const std::system_error&) {
        // The system gives fewer threads than asked: those started and this one do the work.
    }
    work();
    for (std::thread& thread : threads) thread.join();
}

WorkerLock::WorkerLock() : lock_(new std::mutex) {}
WorkerLock::~WorkerLock() { delete static_cast<std::mutex*>(lock_); }
void WorkerLock::Lock() { static_cast<std::mutex*>(lock_)->lock(); }
void WorkerLock::Unlock() { static_cast<std::mutex*>(lock_)->unlock(); }

}  // namespace vellis::cli
