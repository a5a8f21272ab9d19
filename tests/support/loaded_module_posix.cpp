/*
 * Opens a shared library with dlopen, looks its symbols up with dlsym and closes it with its
 * owner; after a failed open, lookups give null.
 */
#include <dlfcn.h>

#include "tests/support/loaded_module.h"

namespace vellis::testing {

LoadedModule::LoadedModule(const std::string& path) : handle_(dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL)) {}

LoadedModule::~LoadedModule() {
    if (handle_) dlclose(handle_);
}

void* LoadedModule::Symbol(const char* name) const { return handle_ ? dlsym(handle_, name) : nullptr; }

std::string PluginModuleFileName() { return "vellis.so"; }

std::string BuiltPluginModulePath() { return VELLIS_PLUGIN_PATH; }

}  // namespace vellis::testing
