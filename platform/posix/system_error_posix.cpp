/*
 * Turns errno values into the C library's messages; LastSystemErrorText has to run before another
 * call changes errno.
 */
#include <cerrno>
#include <cstring>

#include "platform/system_error.h"

namespace vellis::platform {

std::string SystemMessage(uint32_t code) { return std::strerror(static_cast<int>(code)); }

std::string LastSystemErrorText() { return SystemMessage(static_cast<uint32_t>(errno)); }

}  // namespace vellis::platform
