// The options a host sets for the calling thread's next picture request
// (VellisSetNextRequestOptions): kept per thread until that request takes
// them, so that hosts rendering on several threads never mix them up.
#pragma once

#include "base/failure.h"
#include "settings/request_settings.h"

namespace vellis {

// Keeps `options` (lines of "key=value", see ApplyRequestOptions) for the
// thread's next request, replacing what was kept; null or empty keeps none.
// Options that the request could not take are refused, and then nothing is
// kept.
Status SetNextRequestOptions(const char* options);

// The settings for a request starting now on this thread: the settings record
// with the kept options on top, which are used up by it.
RequestSettings TakeRequestSettings();

}  // namespace vellis
