// The system's own words for a failed system call.
#pragma once

#include <cstdint>
#include <string>

namespace vellis::platform {

// The text for an error number of the system: a Windows error code or COM
// result where the system is Windows, an errno value elsewhere. Empty when the
// system has no text for it.
std::string SystemMessage(uint32_t code);

// The text for the calling thread's latest failed system call (GetLastError
// on Windows, errno elsewhere).
std::string LastSystemErrorText();

}  // namespace vellis::platform
