/*
 * Does the module work through LoadLibraryA and its companions: a failed load is turned into text
 * at once, and later queries answer from the handle or come back empty.
 */
#include <windows.h>

#include "tools/host/loaded_module.h"

namespace vellis::host {

LoadedModule::LoadedModule(const std::string& path) : handle_(LoadLibraryA(path.c_str())) {
    if (!handle_) {
        char message[512] = {};
        // Inserts are ignored because no arguments are passed for placeholders such as %1 in a
        // system message.
        FormatMessageA(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr, GetLastError(), 0,
                       message, sizeof message, nullptr);
        // The buffer starts zeroed, so a failed lookup leaves it empty and the fallback text is
        // used.
        error_ = message[0] ? message : "unknown error";
        while (!error_.empty() && (error_.back() == '\n' || error_.back() == '\r')) error_.pop_back();
    }
}

void LoadedModule::ModuleCloser::operator()(void* handle) const { FreeLibrary(static_cast<HMODULE>(handle)); }

void* LoadedModule::Symbol(const char* name) const {
    return handle_ ? reinterpret_cast<void*>(GetProcAddress(static_cast<HMODULE>(handle_.get()), name)) : nullptr;
}

std::string LoadedModule::FilePath() const {
    char path[MAX_PATH] = {};
    if (!handle_) return {};
    GetModuleFileNameA(static_cast<HMODULE>(handle_.get()), path, MAX_PATH);
    return path;
}

std::string ProgramFolder() {
    char path[MAX_PATH] = {};
    // A null module stands for the program's own executable.
    GetModuleFileNameA(nullptr, path, MAX_PATH);
    std::string folder(path);
    folder.erase(folder.find_last_of("\\/") + 1);
    return folder;
}

}  // namespace vellis::host
