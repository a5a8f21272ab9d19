// The small picture that stands for an image that could not be loaded:
// a sheet with a blue sky and a green hill, 16 pixels square, the way
// browsers mark such an image.
#pragma once

#include <cairo.h>

namespace vellis::native {

inline constexpr int kBrokenImageIconSize = 16;

// Paints the icon with its top left corner at (x, y).
void PaintBrokenImageIcon(cairo_t* cr, double x, double y);

}  // namespace vellis::native
