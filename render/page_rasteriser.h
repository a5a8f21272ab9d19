// Turning a loaded document into a picture of its whole page, or into the
// size that picture would have.
#pragma once

#include <cstdint>
#include <functional>
#include <limits>
#include <optional>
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

// How much of the page becomes the picture, decided once its size is known.
// Told the picture's size (the measured page, cut and scaled as the shape
// says) before anything of it is drawn, it answers how many of its rows to
// keep from the top: at least 1, and an answer beyond the height keeps them
// all. A failure ends the rasterisation with that failure (a host that only
// wanted to know the size ends it as Cancelled).
using PageRows = std::function<Result<int32_t>(PixelSize picture)>;

// What the final drawing shows of a page laid out at the initial size.
struct PictureShape {
    // Picture pixels per layout pixel: the page is drawn this many times
    // larger through the body's zoom, its layout width unchanged.
    double scale = 1;
    // Only the page's top: at most the initial width by this height (layout
    // pixels), the rest neither drawn nor read.
    std::optional<int32_t> top_height;
    // Empty: every row of that.
    PageRows rows;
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
// scroll size, draws it again at that size (or what `shape` keeps of it) and
// reads the pixels. Fails when the engine withholds what is needed
// (MalformedDocument), the picture cannot be had (PageTooLarge,
// OutOfMemory), a size's pixels exceed the budget (PageTooLarge, before any
// bitmap of that size is made) or the deadline passes (TimedOut, checked
// after every step); everything obtained is released either way.
Result<DibPicture> RasterisePage(EngineDocument& document, PixelSize initial, const PictureShape& shape = {},
                                 const PictureBudget& budget = {});

// The size RasterisePage would give, found the same way up to the
// measurement but with the first drawing replaced by a layout, and with no
// picture made: the canvas is only asked whether it would take that size.
// Fails where RasterisePage fails before its pixel block (the same reasons
// and messages).
Result<PixelSize> MeasurePage(EngineDocument& document, PixelSize initial, const PictureShape& shape = {},
                              const PictureBudget& budget = {});

// The size a measured page is drawn at: cut to the top, then scaled (each
// side rounded, at least one pixel).
PixelSize PictureSizeOf(PixelSize measured, PixelSize initial, const PictureShape& shape);

// "800 x 600 pixels", as failures name a picture's size.
std::string DescribeSize(PixelSize size);

}  // namespace vellis
