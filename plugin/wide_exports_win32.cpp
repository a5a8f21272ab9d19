// The wide-character exports that newer hosts call when a name does not fit
// the ANSI code page: the same calls with UTF-16 names and information
// texts. Memory input is bytes, as through the ANSI exports. Hosts may mix
// both kinds on one module.
#include <cstdint>

#include "base/guarded_call.h"
#include "base/host_interface.h"
#include "plugin/picture_exports.h"
#include "plugin/plugin_info.h"

using namespace vellis;

namespace {

static_assert(sizeof(wchar_t) == sizeof(char16_t), "Windows' wide characters are UTF-16 units");

// File input names a file by its wide path; memory input passes its bytes.
PictureSource WideSource(const wchar_t* name_or_data, intptr_t offset_or_size, uint32_t flags) {
    PictureSource source{reinterpret_cast<const char*>(name_or_data), offset_or_size, flags};
    if (source.IsFileInput()) {
        source.wide_file_name = reinterpret_cast<const char16_t*>(name_or_data);
        source.name_or_data = nullptr;
    }
    return source;
}

}  // namespace

extern "C" {

int VELLIS_CALL GetPluginInfoW(int index, wchar_t* buffer, int buffer_length) {
    return GuardedCall(0, [&] { return CopyPluginInfoWide(index, reinterpret_cast<char16_t*>(buffer), buffer_length); });
}

int VELLIS_CALL IsSupportedW(const wchar_t* file_name, const void* /*handle_or_bytes*/) {
    return GuardedCall(0, [&] { return SupportsWideFileName(reinterpret_cast<const char16_t*>(file_name)); });
}

int VELLIS_CALL GetPictureInfoW(const wchar_t* name_or_data, intptr_t offset_or_size, uint32_t flags,
                                PictureInfo* info) {
    return AnswerPictureInfo(WideSource(name_or_data, offset_or_size, flags), info);
}

int VELLIS_CALL GetPictureW(const wchar_t* name_or_data, intptr_t offset_or_size, uint32_t flags,
                            LocalHandle* header_slot, LocalHandle* pixel_slot, ProgressCallback progress,
                            intptr_t user_value) {
    return AnswerPicture(WideSource(name_or_data, offset_or_size, flags), header_slot, pixel_slot, progress,
                         user_value);
}

int VELLIS_CALL GetPreviewW(const wchar_t* name_or_data, intptr_t offset_or_size, uint32_t flags,
                            LocalHandle* header_slot, LocalHandle* pixel_slot, ProgressCallback progress,
                            intptr_t user_value) {
    return AnswerPreview(WideSource(name_or_data, offset_or_size, flags), header_slot, pixel_slot, progress,
                         user_value);
}

}  // extern "C"
