// The calling thread's message queue, as the readiness wait uses it.
#pragma once

#include <cstdint>

namespace vellis::platform {

enum class MessageWaitResult { TimedOut, Arrived };

// Blocks until a message or input event arrives for the thread or the time
// passes (MsgWaitForMultipleObjects with no handles and QS_ALLEVENTS).
MessageWaitResult WaitForThreadMessages(uint32_t timeout_ms);

// Removes and dispatches every queued message of the thread.
void DispatchThreadMessages();

}  // namespace vellis::platform
