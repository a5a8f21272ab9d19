// A message queue per thread, for platforms without one: what the readiness
// wait blocks on and dispatches, and what tests (or an embedding program) post
// to. A message is a task run on the queue's thread when dispatched.
#pragma once

#include <functional>
#include <memory>

namespace vellis::platform {

class ThreadMessageQueue;

// The calling thread's queue, shared so that other threads may post to it.
std::shared_ptr<ThreadMessageQueue> CurrentThreadQueue();

void PostThreadMessage(ThreadMessageQueue& queue, std::function<void()> message);

}  // namespace vellis::platform
