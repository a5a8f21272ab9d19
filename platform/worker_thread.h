// Running work on a thread of our own whose stack is as large as the work
// needs, whatever stack the host's calling thread has.
#pragma once

#include <cstddef>
#include <functional>

namespace vellis::platform {

// Runs `work` on a new thread with at least `stack_bytes` of stack (reserved,
// not committed, where the system tells the two apart) and waits until it has
// ended. False, with `work` not run, when the system makes no such thread.
// `work` must not throw.
bool RunWithStack(std::size_t stack_bytes, const std::function<void()>& work);

}  // namespace vellis::platform
