// The six exported functions of the host interface, and ours.
#include "base/guarded_call.h"
#include "base/text_helpers.h"
#include "dialogs/config_dialogs.h"
#include "plugin/last_failure.h"
#include "plugin/module_life.h"
#include "plugin/picture_exports.h"
#include "plugin/plugin_info.h"
#include "plugin/plugin_interface.h"
#include "plugin/request_options.h"

using namespace vellis;

extern "C" {

// Answers 0 if the body throws, since no exception may cross into the host.
int VELLIS_CALL GetPluginInfo(int index, char* buffer, int buffer_length) {
    return GuardedCall(0, [&] { return CopyPluginInfo(index, buffer, buffer_length); });
}

// Judges by the file name alone; the second argument is ignored.
int VELLIS_CALL IsSupported(const char* file_name, const void* /*handle_or_bytes*/) {
    return GuardedCall(0, [&] { return SupportsFileName(file_name); });
}

// Needs no GuardedCall here, because AnswerPictureInfo brings its own and also records the
// outcome.
int VELLIS_CALL GetPictureInfo(const char* name_or_data, intptr_t offset_or_size, uint32_t flags,
                               PictureInfo* info) {
    return AnswerPictureInfo({name_or_data, offset_or_size, flags}, info);
}

// The slots are written only when the request succeeds, and the host then owns both blocks.
int VELLIS_CALL GetPicture(const char* name_or_data, intptr_t offset_or_size, uint32_t flags,
                           LocalHandle* header_slot, LocalHandle* pixel_slot, ProgressCallback progress,
                           intptr_t user_value) {
    return AnswerPicture({name_or_data, offset_or_size, flags}, header_slot, pixel_slot, progress, user_value);
}

// Differs from GetPicture in answering kResultNotImplemented when the settings turn previews off.
int VELLIS_CALL GetPreview(const char* name_or_data, intptr_t offset_or_size, uint32_t flags,
                           LocalHandle* header_slot, LocalHandle* pixel_slot, ProgressCallback progress,
                           intptr_t user_value) {
    return AnswerPreview({name_or_data, offset_or_size, flags}, header_slot, pixel_slot, progress, user_value);
}

// The module handle recorded at process attach goes along with the host's window.
int VELLIS_CALL ConfigurationDlg(WindowHandle parent, int function_number) {
    return GuardedCall(0, [&] { return ShowConfiguration(PluginModule(), parent, function_number); });
}

// Answers 0 when the options were kept and 1 when they were refused or an exception escaped. The
// error buffer receives the refusal's detail, or empty text on success, so an old message does not
// linger.
int VELLIS_CALL VellisSetNextRequestOptions(const char* options, char* error, int error_length) {
    return GuardedCall(1, [&] {
        const Status kept = SetNextRequestOptions(options);
        CopyTerminated(kept.ok() ? std::string() : kept.failure().detail, error, error_length);
        return kept.ok() ? 0 : 1;
    });
}

// If the copying itself throws, the answer is the number of FailureReason::Internal.
int VELLIS_CALL VellisGetLastFailure(char* buffer, int buffer_length) {
    return GuardedCall(static_cast<int>(FailureReason::Internal),
                       [&] { return CopyLastFailure(buffer, buffer_length); });
}

}  // extern "C"
