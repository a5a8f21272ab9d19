// Loads a plug-in module the way a host does and finds its exports.
#pragma once

#include <string>

namespace vellis::testing {

class LoadedModule {
public:
    explicit LoadedModule(const std::string& path);
    ~LoadedModule();
    LoadedModule(const LoadedModule&) = delete;
    LoadedModule& operator=(const LoadedModule&) = delete;

    bool loaded() const { return handle_ != nullptr; }
    void* Symbol(const char* name) const;

    template <typename Function>
    Function Get(const char* name) const {
        return reinterpret_cast<Function>(Symbol(name));
    }

private:
    void* handle_ = nullptr;
};

// The file name of the plug-in module that the build made, and its path.
std::string PluginModuleFileName();
std::string BuiltPluginModulePath();

}  // namespace vellis::testing
