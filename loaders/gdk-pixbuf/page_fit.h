// How a laid-out page fills the picture size a viewer asked for. The page is
// never laid out again at another width, and never stretched out of shape:
// it is scaled by the ratio of the two widths, and what does not fit below is
// left out, so a small square preview shows the page's top. A size of the
// page's own proportions (up to rounding) gets the whole page.
#pragma once

#include <cstdint>

#include "render/html_engine.h"

namespace vellis::pixbuf {

struct PageFit {
    int32_t rows;    // rows from the page's top to draw
    double scale_x;  // the wanted width / the page's width
    double scale_y;  // scale_x, or what fills the wanted height exactly with the whole page
    bool padded;     // the page ends above the wanted height: the rest is filled
};

// `page` and `wanted` are both at least 1 x 1.
PageFit FitPage(PixelSize page, PixelSize wanted);

}  // namespace vellis::pixbuf
