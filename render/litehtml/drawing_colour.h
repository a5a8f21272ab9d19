// Colours as cairo takes them: red, green, blue and alpha from 0 to 1.
#pragma once

#include <cairo.h>
#include <litehtml/litehtml.h>

namespace vellis::native {

struct DrawingColour {
    double red = 0, green = 0, blue = 0, alpha = 1;
};

DrawingColour DrawingColourOf(const litehtml::web_color& colour);

void SetSourceColour(cairo_t* cr, const DrawingColour& colour);

}  // namespace vellis::native
