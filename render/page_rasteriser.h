// Turning a loaded document into a picture of its whole page.
#pragma once

#include <cstdint>
#include <limits>
#include <string>

#include "base/deadline.h"
#include "platform/local_memory.h"
#include "render/html_engine.h"

namespace vellis {

// A finished picture: a 40-byte header block and a bottom-up 24-bit pixel
// block, both movable local memory, unlocked.
struct DibPicture {
    platform::LocalBlock header_block;
    platform::LocalBlock pixel_block;
};

// What one request may spend on its picture.
struct PictureBudget {
    // The largest pixel block handed to the host, in bytes.
    std::uint64_t max_pixel_bytes = std::numeric_limits<std::uint64_t>::max();
    Deadline deadline;
};

// The budget of a request's settings: MiB of pixels and seconds from now.
PictureBudget BudgetOf(int32_t max_picture_mb, int32_t max_seconds);

// Lays the page out and draws it at the initial size, measures the body's
// scroll size, draws it again at that size and reads the pixels. Fails when
// the engine withholds what is needed (MalformedDocument), the picture
// cannot be had (PageTooLarge, OutOfMemory), a size's pixels exceed the
// budget (PageTooLarge, before any bitmap of that size is made) or the
// deadline passes (TimedOut, checked after every step); everything obtained
// is released either way.
Result<DibPicture> RasterisePage(EngineDocument& document, PixelSize initial, const PictureBudget& budget = {});

// "800 x 600 pixels", as failures name a picture's size.
std::string DescribeSize(PixelSize size);

}  // namespace vellis
