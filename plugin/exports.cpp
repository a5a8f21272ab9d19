// The six exported functions of the host interface.
#include "plugin/guarded_call.h"
#include "plugin/picture_requests.h"
#include "plugin/plugin_info.h"
#include "plugin/plugin_interface.h"
#include "settings/config_dialogs.h"

using namespace vellis;

namespace {

int ToResultCode(RequestStatus status) {
    switch (status) {
        case RequestStatus::Ok: return kResultOk;
        case RequestStatus::Aborted: return kResultAborted;
        case RequestStatus::Failed: break;
    }
    return kResultInternalError;
}

}  // namespace

extern "C" {

int VELLIS_CALL GetPluginInfo(int index, char* buffer, int buffer_length) {
    return GuardedCall(0, [&] { return CopyPluginInfo(index, buffer, buffer_length); });
}

int VELLIS_CALL IsSupported(const char* file_name, const void* /*handle_or_bytes*/) {
    return GuardedCall(0, [&] { return SupportsFileName(file_name); });
}

int VELLIS_CALL GetPictureInfo(const char* name_or_data, intptr_t offset_or_size, uint32_t flags,
                               PictureInfo* info) {
    return GuardedCall(kResultInternalError, [&] {
        if (name_or_data == nullptr || info == nullptr) return int{kResultInternalError};
        return ToResultCode(RequestPictureInfo({name_or_data, offset_or_size, flags}, *info));
    });
}

int VELLIS_CALL GetPicture(const char* name_or_data, intptr_t offset_or_size, uint32_t flags,
                           LocalHandle* header_slot, LocalHandle* pixel_slot, ProgressCallback progress,
                           intptr_t user_value) {
    return GuardedCall(kResultInternalError, [&] {
        if (name_or_data == nullptr || header_slot == nullptr || pixel_slot == nullptr) {
            return int{kResultInternalError};
        }
        return ToResultCode(
            RequestPicture({name_or_data, offset_or_size, flags}, *header_slot, *pixel_slot, progress, user_value));
    });
}

int VELLIS_CALL GetPreview(const char*, intptr_t, uint32_t, LocalHandle*, LocalHandle*, ProgressCallback,
                           intptr_t) {
    return kResultNotImplemented;
}

int VELLIS_CALL ConfigurationDlg(WindowHandle parent, int function_number) {
    return GuardedCall(0, [&] { return ShowConfiguration(parent, function_number); });
}

}  // extern "C"
