// A module loaded at run time, the way a host loads a plug-in, and its exports.
#pragma once

#include <string>

#include "base/unique_handle.h"

namespace vellis::host {

class LoadedModule {
public:
    explicit LoadedModule(const std::string& path);

    bool loaded() const { return static_cast<bool>(handle_); }
    // Why loading failed, in the platform's words.
    const std::string& error() const { return error_; }
    void* Symbol(const char* name) const;
    // The full path of the loaded file, as the module itself sees it.
    std::string FilePath() const;

    template <typename Function>
    Function Get(const char* name) const {
        return reinterpret_cast<Function>(Symbol(name));
    }

private:
    // Frees the module (dlclose, FreeLibrary).
    struct ModuleCloser {
        void operator()(void* handle) const;
    };

    UniqueHandle<void*, ModuleCloser> handle_;
    std::string error_;
};

// The folder of the running program, with a trailing separator.
std::string ProgramFolder();

}  // namespace vellis::host
