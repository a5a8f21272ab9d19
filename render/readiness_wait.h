// Waiting until a loaded document reports that it is complete, keeping the
// calling thread's messages flowing and telling the host about progress.
#pragma once

#include <cstdint>

#include "base/deadline.h"
#include "base/host_interface.h"
#include "render/html_engine.h"

namespace vellis {

enum class WaitResult {
    Ready = 0,           // complete, or the state read gave no text
    Aborted = 1,         // the progress callback asked to stop
    StateUnreadable = 2, // reading the state failed
    TimedOut = 3,        // the deadline passed before the document was complete
};

constexpr uint32_t kReadyPollTimeoutMs = 250;

// Polls ".readyState": (0, 1, data) after each incomplete poll, (1, 1, data)
// when ready. A non-zero answer from the callback ends the wait as Aborted,
// a deadline that passes between polls as TimedOut.
WaitResult WaitForDocumentReady(EngineDocument& document, ProgressCallback callback, intptr_t data,
                                const Deadline& deadline = {});

}  // namespace vellis
