#include <dlfcn.h>
#include <stdlib.h>

#include <cstring>
#include <string>

#include "platform/module_path.h"

namespace vellis::platform {

uint32_t ModuleFileName(ModuleHandle module, char* buffer, uint32_t size) {
    if (size == 0) return 0;
    Dl_info info{};
    std::string path;
    if (dladdr(module, &info) != 0 && info.dli_fname != nullptr) {
        // Resolved into a block of its own: the path may be longer than PATH_MAX.
        char* resolved = realpath(info.dli_fname, nullptr);
        path = resolved ? resolved : info.dli_fname;
        free(resolved);
    }
    if (path.size() >= size) {
        std::memcpy(buffer, path.data(), size - 1);
        buffer[size - 1] = '\0';
        return size;
    }
    std::memcpy(buffer, path.c_str(), path.size() + 1);
    return static_cast<uint32_t>(path.size());
}

}  // namespace vellis::platform
