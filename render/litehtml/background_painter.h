// Backgrounds (a colour, then an image placed, scaled and repeated as
// litehtml computed) and list markers.
#pragma once

#include <cairo.h>

#include <litehtml/litehtml.h>

#include "render/litehtml/image_store.h"

namespace vellis::native {

// Paints within `area` (the paint's clip box, or the whole page for the
// root's background), rounded by the paint's radii unless it is the root.
// `image` is the paint's image, or null when it has none or it failed.
void PaintBackground(cairo_t* cr, const litehtml::background_paint& paint, const litehtml::position& area,
                     const LoadedImage* image);

// A disc, circle or square in the marker's box, or the marker's image.
void PaintListMarker(cairo_t* cr, const litehtml::list_marker& marker, const LoadedImage* image);

}  // namespace vellis::native
