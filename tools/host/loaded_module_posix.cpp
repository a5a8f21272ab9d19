/*
 * Wraps dlopen: the constructor leaves either an open handle or the reason for the failure, and
 * the symbol and path queries answer from that handle, giving null or an empty string when there
 * is none. ProgramFolder needs no module and asks the system about the running process.
 */
#include <dlfcn.h>
#include <link.h>
#include <stdlib.h>
#include <limits.h>
#include <unistd.h>

#include "tools/host/loaded_module.h"

namespace vellis::host {

LoadedModule::LoadedModule(const std::string& path) {
    // A bare name would make dlopen search the library path; a path is meant.
    const std::string target = path.find('/') == std::string::npos ? "./" + path : path;
    // RTLD_NOW makes unresolved functions fail here, where dlerror can report them, and not at a
    // first call.
    handle_.reset(dlopen(target.c_str(), RTLD_NOW | RTLD_LOCAL));
    if (!handle_) {
        const char* reason = dlerror();
        error_ = reason ? reason : "unknown error";
    }
}

void LoadedModule::ModuleCloser::operator()(void* handle) const { dlclose(handle); }

void* LoadedModule::Symbol(const char* name) const { return handle_ ? dlsym(handle_.get(), name) : nullptr; }

std::string LoadedModule::FilePath() const {
    link_map* map = nullptr;
    if (!handle_ || dlinfo(handle_.get(), RTLD_DI_LINKMAP, &map) != 0 || !map || !map->l_name) return {};
    char resolved[PATH_MAX];
    return realpath(map->l_name, resolved) ? resolved : map->l_name;
}

std::string ProgramFolder() {
    char path[PATH_MAX] = {};
    const ssize_t length = readlink("/proc/self/exe", path, sizeof path - 1);
    std::string folder(path, length > 0 ? static_cast<std::size_t>(length) : 0);
    // Without a slash, npos + 1 wraps to 0 and the whole string is erased.
    folder.erase(folder.find_last_of('/') + 1);
    return folder;
}

}  // namespace vellis::host
