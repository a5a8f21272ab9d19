/*
 * Waits for messages on the calling thread and dispatches those queued, as two separate steps.
 */
#include <windows.h>

#include "platform/message_wait.h"

namespace vellis::platform {

MessageWaitResult WaitForThreadMessages(uint32_t timeout_ms) {
    // With no handles given, only queued input or the timeout ends the wait.
    const DWORD result = MsgWaitForMultipleObjects(0, nullptr, FALSE, timeout_ms, QS_ALLEVENTS);
    return result == WAIT_TIMEOUT ? MessageWaitResult::TimedOut : MessageWaitResult::Arrived;
}

void DispatchThreadMessages() {
    MSG message;
    // Returns once the queue is empty, without waiting.
    while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) {
        TranslateMessage(&message);
        DispatchMessageA(&message);
    }
}

}  // namespace vellis::platform
