// The two picture requests: the same pipeline, two ways of handing back.
#pragma once

#include "plugin/plugin_interface.h"

namespace vellis {

enum class RequestStatus { Ok, Aborted, Failed };

// Renders the page to learn its size and fills the record; the picture is
// discarded. The record is written only on success.
RequestStatus RequestPictureInfo(const PictureSource& source, PictureInfo& info);

// Renders the page and hands its two blocks to the host's slots, which are
// written only on success.
RequestStatus RequestPicture(const PictureSource& source, LocalHandle& header_slot, LocalHandle& pixel_slot,
                             ProgressCallback progress, intptr_t user_value);

}  // namespace vellis
