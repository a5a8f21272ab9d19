/*
 * Gives each thread a locked queue of tasks. A post from any thread that holds the queue wakes the
 * owner's timed wait, and dispatching runs the tasks in order of arrival. Waiting removes nothing,
 * so until a dispatch empties the queue further waits return at once.
 */
#include <chrono>
#include <condition_variable>
#include <deque>
#include <mutex>

#include "platform/message_wait.h"
#include "platform/posix/thread_messages.h"

namespace vellis::platform {

class ThreadMessageQueue {
public:
    void Post(std::function<void()> message) {
        {
            std::lock_guard<std::mutex> lock(mutex_);
            messages_.push_back(std::move(message));
        }
        arrived_.notify_all();
    }

    bool WaitForAny(uint32_t timeout_ms) {
        std::unique_lock<std::mutex> lock(mutex_);
        // The condition is tested before blocking, so an earlier post is not missed, and a
        // spurious wake-up does not count as an arrival.
        return arrived_.wait_for(lock, std::chrono::milliseconds(timeout_ms), [&] { return !messages_.empty(); });
    }

    // The message is moved out and the lock released before the caller runs it, so a running
    // message may post to its own queue.
    bool Take(std::function<void()>& message) {
        std::lock_guard<std::mutex> lock(mutex_);
        if (messages_.empty()) return false;
        message = std::move(messages_.front());
        messages_.pop_front();
        return true;
    }

private:
    std::mutex mutex_;
    std::condition_variable arrived_;
    std::deque<std::function<void()>> messages_;
};

std::shared_ptr<ThreadMessageQueue> CurrentThreadQueue() {
    thread_local const std::shared_ptr<ThreadMessageQueue> queue = std::make_shared<ThreadMessageQueue>();
    return queue;
}

void PostThreadMessage(ThreadMessageQueue& queue, std::function<void()> message) { queue.Post(std::move(message)); }

MessageWaitResult WaitForThreadMessages(uint32_t timeout_ms) {
    return CurrentThreadQueue()->WaitForAny(timeout_ms) ? MessageWaitResult::Arrived : MessageWaitResult::TimedOut;
}

void DispatchThreadMessages() {
    const auto queue = CurrentThreadQueue();
    std::function<void()> message;
    while (queue->Take(message)) message();
}

}  // namespace vellis::platform
