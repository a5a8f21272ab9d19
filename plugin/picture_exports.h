// What the picture exports do with their arguments, narrow and wide alike:
// the checks, the request, and its outcome as the host's result code (kept
// for VellisGetLastFailure). Each is the whole body of its exports, guard
// included.
#pragma once

#include "base/host_interface.h"

namespace vellis {

int AnswerPictureInfo(const PictureSource& source, PictureInfo* info);
int AnswerPicture(const PictureSource& source, LocalHandle* header_slot, LocalHandle* pixel_slot,
                  ProgressCallback progress, intptr_t user_value);
// -1, reading nothing, unless the settings offer previews.
int AnswerPreview(const PictureSource& source, LocalHandle* header_slot, LocalHandle* pixel_slot,
                  ProgressCallback progress, intptr_t user_value);

}  // namespace vellis
