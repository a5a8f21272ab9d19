// INI profile files, with the semantics of the Windows profile functions.
#pragma once

#include <cstdint>

#include "base/failure.h"

namespace vellis::platform {

// The default when the file, section or key is missing; otherwise the integer
// that the value's text gives.
int ProfileReadInt(const char* section, const char* key, int default_value, const char* file);

// Copies the value (or the default when the key is missing) into buffer, cut to
// size - 1 characters and terminated; returns the characters copied. An empty
// value gives the empty text.
uint32_t ProfileReadString(const char* section, const char* key, const char* default_value,
                           char* buffer, uint32_t size, const char* file);

// Sets the key to the value, creating the file and the section when missing.
// Fails as FileUnwritable, naming the file and the system's reason.
Status ProfileWriteString(const char* section, const char* key, const char* value, const char* file);

}  // namespace vellis::platform
