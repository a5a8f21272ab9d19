// Posts a message to the calling thread's queue; it runs when the thread
// dispatches its messages.
#pragma once

#include <functional>

namespace vellis::testing {

void PostToThisThread(std::function<void()> message);

}  // namespace vellis::testing
