/*
 * Queues the task on the queue that CurrentThreadQueue gives for the calling thread.
 */
#include "platform/posix/thread_messages.h"
#include "tests/support/post_message.h"

namespace vellis::testing {

void PostToThisThread(std::function<void()> message) {
    platform::PostThreadMessage(*platform::CurrentThreadQueue(), std::move(message));
}

}  // namespace vellis::testing
