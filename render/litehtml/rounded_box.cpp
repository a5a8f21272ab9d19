/*
 * Turns a box and its corner radii into a cairo path. AddRoundedBox draws a box without radii as a
 * plain rectangle; for others it has FittedRadii shrink the radii to the box, then traces edges
 * and corners clockwise. Filling, stroking or clipping with the path is left to the caller.
 */
#include "render/litehtml/rounded_box.h"

#include <algorithm>

namespace vellis::native {
namespace {

// Control-point distance that makes a cubic Bezier close to a quarter ellipse.
constexpr double kQuarterArc = 0.5522847498;

}  // namespace

bool HasRadius(const litehtml::border_radiuses& r) {
    return r.top_left_x > 0 || r.top_left_y > 0 || r.top_right_x > 0 || r.top_right_y > 0 || r.bottom_right_x > 0 ||
           r.bottom_right_y > 0 || r.bottom_left_x > 0 || r.bottom_left_y > 0;
}

// One factor serves all eight radii, so the corners keep their proportions. The side that is
// overfilled most sets it: on a box 100 wide, top radii of 80 and 120 sum to 200, the factor
// becomes 0.5 and they end as 40 and 60.
litehtml::border_radiuses FittedRadii(const litehtml::border_radiuses& radii, const Box& box) {
    double factor = 1.0;
    auto limit = [&](double sum, double length) {
        if (sum > 0 && sum > length) factor = std::min(factor, length / sum);
    };
    limit(radii.top_left_x + radii.top_right_x, box.width);
    limit(radii.bottom_left_x + radii.bottom_right_x, box.width);
    limit(radii.top_left_y + radii.bottom_left_y, box.height);
    limit(radii.top_right_y + radii.bottom_right_y, box.height);
    litehtml::border_radiuses fitted = radii;
    if (factor < 1.0) {
        // The cast rounds towards zero, so two scaled radii cannot add up to more than their side
        // through rounding.
        auto scale = [factor](int& value) { value = static_cast<int>(value * factor); };
        scale(fitted.top_left_x);
        scale(fitted.top_left_y);
        scale(fitted.top_right_x);
        scale(fitted.top_right_y);
        scale(fitted.bottom_right_x);
        scale(fitted.bottom_right_y);
        scale(fitted.bottom_left_x);
        scale(fitted.bottom_left_y);
    }
    fitted.fix_values();
    return fitted;
}

void AddRoundedBox(cairo_t* cr, const Box& box, const litehtml::border_radiuses& radii) {
    if (box.width <= 0 || box.height <= 0) return;
    if (!HasRadius(radii)) {
        cairo_rectangle(cr, box.x, box.y, box.width, box.height);
        return;
    }
    const litehtml::border_radiuses r = FittedRadii(radii, box);
    const double left = box.x;
    const double top = box.y;
    const double right = box.x + box.width;
    const double bottom = box.y + box.height;
    const double k = kQuarterArc;

    cairo_new_sub_path(cr);
    // Starts where the top left corner ends; that corner's curve comes last and leads back to this
    // point.
    cairo_move_to(cr, left + r.top_left_x, top);
    cairo_line_to(cr, right - r.top_right_x, top);
    // A square corner needs no curve, as the line before it already ends in the corner. For a
    // radius of 10 the control points lie about 4.5 from the corner.
    if (r.top_right_x > 0 || r.top_right_y > 0) {
        cairo_curve_to(cr, right - r.top_right_x * (1 - k), top, right, top + r.top_right_y * (1 - k), right,
                       top + r.top_right_y);
    }
    cairo_line_to(cr, right, bottom - r.bottom_right_y);
    if (r.bottom_right_x > 0 || r.bottom_right_y > 0) {
        cairo_curve_to(cr, right, bottom - r.bottom_right_y * (1 - k), right - r.bottom_right_x * (1 - k), bottom,
                       right - r.bottom_right_x, bottom);
    }
    cairo_line_to(cr, left + r.bottom_left_x, bottom);
    if (r.bottom_left_x > 0 || r.bottom_left_y > 0) {
        cairo_curve_to(cr, left + r.bottom_left_x * (1 - k), bottom, left, bottom - r.bottom_left_y * (1 - k), left,
                       bottom - r.bottom_left_y);
    }
    cairo_line_to(cr, left, top + r.top_left_y);
    if (r.top_left_x > 0 || r.top_left_y > 0) {
        cairo_curve_to(cr, left, top + r.top_left_y * (1 - k), left + r.top_left_x * (1 - k), top,
                       left + r.top_left_x, top);
    }
    cairo_close_path(cr);
}

}  // namespace vellis::native
