#include "loaders/gdk-pixbuf/page_fit.h"

#include <algorithm>
#include <cmath>

namespace vellis::pixbuf {

PageFit FitPage(PixelSize page, PixelSize wanted) {
    PageFit fit{};
    fit.scale_x = static_cast<double>(wanted.width) / page.width;
    // The rows that the wanted height shows at that scale.
    const double shown = std::ceil(static_cast<double>(wanted.height) / fit.scale_x - 1e-9);
    fit.rows = static_cast<int32_t>(std::min<double>(page.height, shown));
    fit.scale_y = fit.scale_x;
    if (fit.rows < page.height) return fit;
    // The whole page: viewers that keep its proportions round the height to
    // whole pixels, which the page then fills exactly.
    if (page.height * fit.scale_x + 1.0 >= wanted.height) {
        fit.scale_y = static_cast<double>(wanted.height) / page.height;
    } else {
        fit.padded = true;
    }
    return fit;
}

}  // namespace vellis::pixbuf
