// The host interface of an image-input plug-in (API "00IN"): the six exports
// over the types of base/host_interface.h, and the exports of our own that
// hosts which do not know them never need.
#pragma once

#include "base/host_interface.h"

extern "C" {
int VELLIS_CALL GetPluginInfo(int index, char* buffer, int buffer_length);
int VELLIS_CALL IsSupported(const char* file_name, const void* handle_or_bytes);
int VELLIS_CALL GetPictureInfo(const char* name_or_data, intptr_t offset_or_size, uint32_t flags,
                               vellis::PictureInfo* info);
int VELLIS_CALL GetPicture(const char* name_or_data, intptr_t offset_or_size, uint32_t flags,
                           vellis::LocalHandle* header_slot, vellis::LocalHandle* pixel_slot,
                           vellis::ProgressCallback progress, intptr_t user_value);
int VELLIS_CALL GetPreview(const char* name_or_data, intptr_t offset_or_size, uint32_t flags,
                           vellis::LocalHandle* header_slot, vellis::LocalHandle* pixel_slot,
                           vellis::ProgressCallback progress, intptr_t user_value);
int VELLIS_CALL ConfigurationDlg(vellis::WindowHandle parent, int function_number);

// Why the calling thread's latest picture request failed: the reason's number
// (a FailureReason, 0 when that request succeeded or there was none) as the
// result, and its message copied into buffer, cut to buffer_length - 1
// characters and terminated (nothing is written when buffer is null or
// buffer_length is below 1).
int VELLIS_CALL VellisGetLastFailure(char* buffer, int buffer_length);

// Options for the calling thread's next picture request only, one
// "key=value" per line: initial_width, initial_height, markdown_extensions,
// stylesheet, scale, max_picture_mb and max_seconds (as the settings file
// has them), as (markdown or html), base (the folder where relative
// references of memory input resolve) and top_height (only the page's top,
// this many pixels tall). They never change the settings or
// their file. Null or "" clears what was set. The result is 0 when every line
// was taken; otherwise 1, nothing is kept, and what was refused is copied
// into error ("option as=pdf: markdown or html is needed") as
// VellisGetLastFailure copies its message.
int VELLIS_CALL VellisSetNextRequestOptions(const char* options, char* error, int error_length);

// Native modules only: frees the two blocks of a picture that GetPicture or
// GetPreview handed over (Windows hosts use LocalFree). Null is ignored.
void VellisFreePicture(vellis::LocalHandle header_block, vellis::LocalHandle pixel_block);
}
