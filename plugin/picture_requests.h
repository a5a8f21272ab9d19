// The two picture requests: the same pipeline, two ways of handing back.
#pragma once

#include "base/failure.h"
#include "base/host_interface.h"
#include "render/page_rasteriser.h"

namespace vellis {

// Renders the page to learn its size and fills the record; the picture is
// discarded. The record is written only on success.
Status RequestPictureInfo(const PictureSource& source, PictureInfo& info);

// Renders the page and hands its two blocks to the host's slots, which are
// written only on success. A progress callback that asks to stop ends the
// request as Cancelled.
Status RequestPicture(const PictureSource& source, LocalHandle& header_slot, LocalHandle& pixel_slot,
                      ProgressCallback progress, intptr_t user_value);

// As RequestPicture, for the page's first screen only: at most the initial
// width by the initial height (or by the top_height option's).
Status RequestPreview(const PictureSource& source, LocalHandle& header_slot, LocalHandle& pixel_slot,
                      ProgressCallback progress, intptr_t user_value);

// For hosts in this process that decide how much of the page they want once
// they know its size (an image loader asked for a picture of some size): the
// same request as RequestPicture, with `rows` told the picture's size before
// it is drawn (see PageRows); the picture is returned instead of handed to
// slots. The calling thread's options apply as for the other requests.
Result<DibPicture> RequestPagePicture(const PictureSource& source, const PageRows& rows);

// User style sheets larger than this are left out.
constexpr std::size_t kLargestStyleSheetBytes = std::size_t{1} << 20;

}  // namespace vellis
