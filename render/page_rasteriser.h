// Turning a loaded document into a picture of its whole page.
#pragma once

#include <optional>

#include "platform/local_memory.h"
#include "render/html_engine.h"

namespace vellis {

// A finished picture: a 40-byte header block and a bottom-up 24-bit pixel
// block, both movable local memory, unlocked.
struct DibPicture {
    platform::LocalBlock header_block;
    platform::LocalBlock pixel_block;
};

// Lays the page out and draws it at the initial size of the settings, measures
// the body's scroll size, draws it again at that size and reads the pixels.
// Empty when the engine withholds what is needed or the picture cannot be had;
// everything obtained is released either way.
std::optional<DibPicture> RasterisePage(EngineDocument& document);

}  // namespace vellis
