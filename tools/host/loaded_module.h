// A module loaded at run time, the way a host loads a plug-in, and its exports.
#pragma once

#include <string>

namespace vellis::host {

class LoadedModule {
public:
    explicit LoadedModule(const std::string& path);
    ~LoadedModule();
    LoadedModule(const LoadedModule&) = delete;
    LoadedModule& operator=(const LoadedModule&) = delete;

    bool loaded() const { return handle_ != nullptr; }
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
    void* handle_ = nullptr;
    std::string error_;
};

// The folder of the running program, with a trailing separator.
std::string ProgramFolder();

}  // namespace vellis::host
