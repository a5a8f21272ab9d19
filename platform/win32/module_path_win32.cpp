/*
 * Answers a module's file path; a null module means the process's own executable.
 */
#include <windows.h>

#include "platform/module_path.h"

namespace vellis::platform {

uint32_t ModuleFileName(ModuleHandle module, char* buffer, uint32_t size) {
    return GetModuleFileNameA(static_cast<HMODULE>(module), buffer, size);
}

}  // namespace vellis::platform
