// The plug-in module's own identity.
#pragma once

#include <cstdint>

namespace vellis::platform {

// Opaque module handle (HINSTANCE on Windows, the module's load address elsewhere).
using ModuleHandle = void*;

// Writes the module's full path into buffer and returns the number of characters
// written. A path that does not fit is cut, and then size is returned
// (GetModuleFileNameA semantics).
uint32_t ModuleFileName(ModuleHandle module, char* buffer, uint32_t size);

}  // namespace vellis::platform
