// Where browsers draw the disc, circle and square of a list item outside
// its text: a square of (ascent * 2 / 3 + 1) / 2 pixels, three halves of
// the rest of the ascent below the line's top, eleven pixels before the text
// beside it. litehtml places a marker a third of the font size wide in the
// middle of the line, a font size before the text.
#pragma once

#include <litehtml/litehtml.h>

#include "render/litehtml/text_renderer.h"

namespace vellis::native {

// The marker's box for drawing; the box litehtml gave for image markers,
// numbered ones and markers inside the text.
litehtml::position BrowserMarkerBox(const litehtml::list_marker& marker, const FontMetrics& font);

}  // namespace vellis::native
