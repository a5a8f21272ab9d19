/*
 * Scales litehtml's colour channels from 0 to 255 down to cairo's 0 to 1, so that 51 becomes 0.2.
 */
#include "render/litehtml/drawing_colour.h"

namespace vellis::native {

DrawingColour DrawingColourOf(const litehtml::web_color& colour) {
    return {colour.red / 255.0, colour.green / 255.0, colour.blue / 255.0, colour.alpha / 255.0};
}

void SetSourceColour(cairo_t* cr, const DrawingColour& colour) {
    cairo_set_source_rgba(cr, colour.red, colour.green, colour.blue, colour.alpha);
}

}  // namespace vellis::native
