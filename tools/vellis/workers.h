// Threads for the command's batches, on each platform's own threads (the
// shipped Windows command is built without the standard library's).
#pragma once

#include <functional>

namespace vellis::cli {

// The processors the system offers, at least 1.
unsigned ProcessorCount();

// Runs `work` on `count` threads at once (fewer where the system gives no
// more), the calling thread among them, and returns when every one has
// returned.
void RunOnThreads(unsigned count, const std::function<void()>& work);

// A lock for what the threads share.
class WorkerLock {
public:
    WorkerLock();
    ~WorkerLock();
    WorkerLock(const WorkerLock&) = delete;
    WorkerLock& operator=(const WorkerLock&) = delete;
    void Lock();
    void Unlock();

private:
    void* lock_;
};

// Holds a WorkerLock for its own lifetime.
class WorkerLockHeld {
public:
    explicit WorkerLockHeld(WorkerLock& lock) : lock_(lock) { lock_.Lock(); }
    ~WorkerLockHeld() { lock_.Unlock(); }
    WorkerLockHeld(const WorkerLockHeld&) = delete;
    WorkerLockHeld& operator=(const WorkerLockHeld&) = delete;

private:
    WorkerLock& lock_;
};

}  // namespace vellis::cli
