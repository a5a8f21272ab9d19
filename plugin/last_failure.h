// The outcome of each thread's latest picture request, for hosts that ask why
// a request failed (VellisGetLastFailure). Each thread has its own: requests
// on one thread never change what another reads.
#pragma once

#include "base/failure.h"

namespace vellis {

// Every picture request ends here, successful or not.
void RecordRequestOutcome(const Status& outcome);

// Copies the message of the calling thread's latest failed request (empty
// after a successful one or before any) into buffer as GetPluginInfo copies
// its texts, cut to buffer_length - 1 characters and terminated, and answers
// the reason's number.
int CopyLastFailure(char* buffer, int buffer_length);

}  // namespace vellis
