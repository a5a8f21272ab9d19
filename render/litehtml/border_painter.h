// CSS borders: solid, dashed, dotted, double, inset, outset, groove and
// ridge sides with mitred corners, rounded where the box has radii.
#pragma once

#include <cairo.h>

#include <litehtml/litehtml.h>

namespace vellis::native {

// `box` is the border box; each side is drawn inside it.
void PaintBorders(cairo_t* cr, const litehtml::borders& borders, const litehtml::position& box);

}  // namespace vellis::native
