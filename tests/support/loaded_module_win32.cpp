/*
 * Loads a DLL for its owner's lifetime and looks up its exports, and builds the plug-in's path
 * from the running program's folder.
 */
#include <windows.h>

#include "tests/support/loaded_module.h"

namespace vellis::testing {

LoadedModule::LoadedModule(const std::string& path) : handle_(LoadLibraryA(path.c_str())) {}

LoadedModule::~LoadedModule() {
    if (handle_) FreeLibrary(static_cast<HMODULE>(handle_));
}

void* LoadedModule::Symbol(const char* name) const {
    return handle_ ? reinterpret_cast<void*>(GetProcAddress(static_cast<HMODULE>(handle_), name)) : nullptr;
}

std::string PluginModuleFileName() { return VELLIS_PLUGIN_FILE_NAME; }

// The test programs run beside the plug-in module.
std::string BuiltPluginModulePath() {
    char path[MAX_PATH] = {};
    GetModuleFileNameA(nullptr, path, MAX_PATH);
    std::string folder(path);
    folder.erase(folder.find_last_of("\\/") + 1);
    return folder + VELLIS_PLUGIN_FILE_NAME;
}

}  // namespace vellis::testing
