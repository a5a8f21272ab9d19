// An image-input plug-in module as the host calls it.
#pragma once

#include <string>

#include "base/failure.h"
#include "base/host_interface.h"
#include "tools/host/loaded_module.h"

namespace vellis::cli {

// A failure as the module describes it: the reason and its whole message.
struct ReportedFailure {
    FailureReason reason = FailureReason::None;
    std::string message;
};

class PluginApi {
public:
    explicit PluginApi(const std::string& path);

    // Empty when the module loaded and has the exports a host needs;
    // otherwise what is wrong.
    const std::string& problem() const { return problem_; }

    std::string Info(int index) const;
    bool Supports(const std::string& name) const;
    int PictureInfoOf(const PictureSource& source, PictureInfo& info) const;
    int Picture(const PictureSource& source, LocalHandle& header, LocalHandle& pixels, ProgressCallback progress,
                intptr_t user_value) const;
    std::string FilePath() const { return module_.FilePath(); }
    // -1 when the module offers no configuration call.
    int Configure(WindowHandle parent, int function_number) const;
    // Why the latest picture request on this thread failed, as the module
    // says it; reason None when it says nothing (or does not know the call).
    ReportedFailure LastFailure() const;
    // Options for this thread's next picture request ("key=value" lines).
    // Empty when the module took them; otherwise why not.
    std::string SetNextRequestOptions(const std::string& options) const;

private:
    using GetPluginInfoFn = int(VELLIS_CALL*)(int, char*, int);
    using IsSupportedFn = int(VELLIS_CALL*)(const char*, const void*);
    using GetPictureInfoFn = int(VELLIS_CALL*)(const char*, intptr_t, uint32_t, PictureInfo*);
    using GetPictureFn = int(VELLIS_CALL*)(const char*, intptr_t, uint32_t, LocalHandle*, LocalHandle*,
                                           ProgressCallback, intptr_t);
    using ConfigurationDlgFn = int(VELLIS_CALL*)(WindowHandle, int);
    using GetLastFailureFn = int(VELLIS_CALL*)(char*, int);
    using SetNextRequestOptionsFn = int(VELLIS_CALL*)(const char*, char*, int);

    host::LoadedModule module_;
    std::string problem_;
    GetPluginInfoFn get_plugin_info_ = nullptr;
    IsSupportedFn is_supported_ = nullptr;
    GetPictureInfoFn get_picture_info_ = nullptr;
    GetPictureFn get_picture_ = nullptr;
    ConfigurationDlgFn configuration_dlg_ = nullptr;
    // Ours: other plug-ins lack them.
    GetLastFailureFn get_last_failure_ = nullptr;
    SetNextRequestOptionsFn set_next_request_options_ = nullptr;
};

}  // namespace vellis::cli
