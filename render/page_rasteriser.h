// Turning a loaded document into a picture of its whole page.
#pragma once

#include <functional>
#include <string>

#include "platform/local_memory.h"
#include "render/html_engine.h"

namespace vellis {

// A finished picture: a 40-byte header block and a bottom-up 24-bit pixel
// block, both movable local memory, unlocked.
struct DibPicture {
    platform::LocalBlock header_block;
    platform::LocalBlock pixel_block;
};

// How much of the laid-out page becomes the picture. Told the page's measured
// size before anything of it is drawn, it answers how many rows from the top
// to draw: at least 1, and an answer beyond the page's height draws the whole
// page. A failure ends the rasterisation with that failure (a host that only
// wanted to know the size ends it as Cancelled). Empty: the whole page.
using PageRows = std::function<Result<int32_t>(PixelSize page)>;

// Lays the page out and draws it at the initial size, measures the body's
// scroll size, draws it again at that size (or its top rows, as `rows`
// answers) and reads the pixels. Fails when the engine withholds what is
// needed (MalformedDocument) or the picture cannot be had (PageTooLarge,
// OutOfMemory); everything obtained is released either way.
Result<DibPicture> RasterisePage(EngineDocument& document, PixelSize initial, const PageRows& rows = {});

// The rows answer of a fixed number of rows from the top; 0 or below: the
// whole page.
PageRows TopRows(int32_t rows);

// "800 x 600 pixels", as failures name a picture's size.
std::string DescribeSize(PixelSize size);

}  // namespace vellis
