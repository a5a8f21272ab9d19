// vw, vh, vmin and vmax in margins, paddings, border widths, offsets and
// text indents. litehtml 0.6 resolves these units for widths and heights
// only; elsewhere it takes their number for pixels. After parsing, such
// lengths are given to the element again in pixels of the viewport.
#pragma once

#include <string_view>

#include <litehtml/litehtml.h>

#include "render/html_engine.h"

namespace vellis::native {

// False when the text uses none of the units.
bool MayUseViewportUnits(std::string_view text);

void ResolveViewportLengths(const litehtml::element::ptr& root, PixelSize viewport);

}  // namespace vellis::native
