/*
 * Loads a plug-in module, looks up its exports by name and wraps them in C++ calls. The
 * constructor records what is wrong in problem_, and a caller has to find problem() empty before
 * using the info, support or picture calls, which go through their pointers unchecked. The other
 * exports are optional, and their wrappers return a fallback when the pointer is null. Around a
 * request the order is options first, then the request, then LastFailure if it failed.
 */
#include "tools/vellis/plugin_api.h"

namespace vellis::cli {

PluginApi::PluginApi(const std::string& path) : module_(path) {
    if (!module_.loaded()) {
        problem_ = "cannot load plug-in " + path + ": " + module_.error();
        return;
    }
    get_plugin_info_ = module_.Get<GetPluginInfoFn>("GetPluginInfo");
    is_supported_ = module_.Get<IsSupportedFn>("IsSupported");
    get_picture_info_ = module_.Get<GetPictureInfoFn>("GetPictureInfo");
    get_picture_ = module_.Get<GetPictureFn>("GetPicture");
    configuration_dlg_ = module_.Get<ConfigurationDlgFn>("ConfigurationDlg");
    get_last_failure_ = module_.Get<GetLastFailureFn>("VellisGetLastFailure");
    set_next_request_options_ = module_.Get<SetNextRequestOptionsFn>("VellisSetNextRequestOptions");
    if (!get_plugin_info_ || !is_supported_ || !get_picture_info_ || !get_picture_) {
        problem_ = path + " is not an image-input plug-in (GetPluginInfo, IsSupported, GetPictureInfo and "
                          "GetPicture are needed)";
        return;
    }
    // Info calls through get_plugin_info_, so this test has to follow the check for missing
    // exports. rfind from position 0 matches only at the start: "00IN" passes, "x00IN" does not.
    if (Info(0).rfind("00IN", 0) != 0) problem_ = path + " is not an image-input plug-in (API " + Info(0) + ")";
}

std::string PluginApi::Info(int index) const {
    char buffer[4096] = {};
    const int length = get_plugin_info_(index, buffer, sizeof buffer);
    return std::string(buffer, length > 0 ? static_cast<std::size_t>(length) : 0);
}

bool PluginApi::Supports(const std::string& name) const {
    // The second argument carries the file's first bytes for hosts that have
    // them; a name-only check passes a zeroed buffer.
    static const char kNoBytes[2048] = {};
    return is_supported_(name.c_str(), kNoBytes) != 0;
}

int PluginApi::PictureInfoOf(const PictureSource& source, PictureInfo& info) const {
    return get_picture_info_(source.name_or_data, source.offset_or_size, source.flags, &info);
}

int PluginApi::Picture(const PictureSource& source, LocalHandle& header, LocalHandle& pixels,
                       ProgressCallback progress, intptr_t user_value) const {
    return get_picture_(source.name_or_data, source.offset_or_size, source.flags, &header, &pixels, progress,
                        user_value);
}

int PluginApi::Configure(WindowHandle parent, int function_number) const {
    return configuration_dlg_ ? configuration_dlg_(parent, function_number) : -1;
}

ReportedFailure PluginApi::LastFailure() const {
    if (!get_last_failure_) return {FailureReason::None, {}};
    char message[4096] = {};
    const int reason = get_last_failure_(message, sizeof message);
    // The range is checked before the cast: a number at or below None, or above Internal, counts
    // as no report and its message is dropped.
    if (reason <= static_cast<int>(FailureReason::None) || reason > static_cast<int>(FailureReason::Internal)) {
        return {FailureReason::None, {}};
    }
    return {static_cast<FailureReason>(reason), message};
}

std::string PluginApi::SetNextRequestOptions(const std::string& options) const {
    if (!set_next_request_options_) return FilePath() + " takes no per-run options";
    char error[1024] = {};
    if (set_next_request_options_(options.c_str(), error, sizeof error) == 0) return {};
    // An empty return means the options were accepted, so a refusal without a message needs words
    // of its own or it would read as success. The zeroed buffer makes an unwritten message show up
    // as an empty one.
    return error[0] ? error : "the plug-in refused the options";
}

}  // namespace vellis::cli
