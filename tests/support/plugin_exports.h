// The exports' pointer types, taken from their declarations, for tests that
// look the exports up by name in a loaded module.
#pragma once

#include "plugin/plugin_interface.h"

namespace vellis::testing {

using IsSupportedFn = decltype(&::IsSupported);
using GetPictureInfoFn = decltype(&::GetPictureInfo);
using GetPictureFn = decltype(&::GetPicture);
using GetLastFailureFn = decltype(&::VellisGetLastFailure);
using SetOptionsFn = decltype(&::VellisSetNextRequestOptions);

}  // namespace vellis::testing
