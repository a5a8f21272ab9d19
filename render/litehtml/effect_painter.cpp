/*
 * Paints gradients and blurred shadows onto a cairo context. A gradient's stops become offsets
 * along its line or radius, rescaled to cairo's 0 to 1, and the pattern's geometry is narrowed to
 * match; the pattern builders therefore run AddStops twice, first on a probe to learn the range.
 * The shadow painters set a clip, walk their list backwards so that the first shadow ends on top,
 * and hand each shape to PaintBlurred, which draws it into an alpha mask, blurs that and paints
 * the colour through it.
 */
#include "render/litehtml/effect_painter.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "render/litehtml/cairo_owners.h"

namespace vellis::native {
namespace {

// Larger shadows are drawn without blur rather than with masks this large.
constexpr double kMaxMaskPixels = 64.0 * 1024 * 1024;

// Stop offsets along the gradient line (0 = start, 1 = end of the line of
// `length` pixels): missing first and last ones at the ends, the others
// spread evenly between their neighbours, none before an earlier one.
std::vector<double> StopOffsets(const std::vector<ColourStop>& stops, double length) {
    // Needs at least one stop, as front() and back() are used below; PaintGradient returns early
    // for an empty list.
    std::vector<std::optional<double>> given(stops.size());
    for (std::size_t i = 0; i < stops.size(); ++i) {
        if (stops[i].percent) given[i] = *stops[i].percent / 100;
        else if (stops[i].pixels && length > 0) given[i] = *stops[i].pixels / length;
    }
    if (!given.front()) given.front() = 0.0;
    if (!given.back()) given.back() = 1.0;
    std::vector<double> offsets(stops.size());
    double highest = *given.front();
    for (std::size_t i = 0; i < stops.size(); ++i) {
        if (given[i]) {
            // A stop placed before an earlier one is moved up to it: 60 % then 20 % gives 0.6 and
            // 0.6, a hard edge.
            highest = std::max(highest, *given[i]);
            offsets[i] = highest;
            continue;
        }
        // Both ends are given by now, so the search stops within the list and offsets[i - 1]
        // exists. With 0 %, two open stops and 90 %, the open ones get 0.3 and 0.6.
        std::size_t next = i;
        while (!given[next]) ++next;
        const double from = offsets[i - 1];
        const double to = std::max(from, *given[next]);
        for (std::size_t j = i; j < next; ++j) {
            offsets[j] = from + (to - from) * static_cast<double>(j - i + 1) / static_cast<double>(next - i + 1);
        }
        i = next - 1;
    }
    return offsets;
}

// Adds the stops, mapped so that the first offset is 0 and the last 1 (cairo
// takes no others); returns the first and last offsets.
std::pair<double, double> AddStops(cairo_pattern_t* pattern, const Gradient& gradient, double length) {
    const std::vector<double> offsets = StopOffsets(gradient.stops, length);
    const double first = offsets.front();
    const double last = offsets.back();
    const double span = last - first;
    for (std::size_t i = 0; i < offsets.size(); ++i) {
        const DrawingColour& c = gradient.stops[i].colour;
        // Offsets 0.2, 0.5 and 0.7 become 0, 0.6 and 1. When all stops coincide, the first goes to
        // 0 and the others to 1, which avoids a division by zero.
        const double at = span > 0 ? (offsets[i] - first) / span : (i == 0 ? 0.0 : 1.0);
        cairo_pattern_add_color_stop_rgba(pattern, at, c.red, c.green, c.blue, c.alpha);
    }
    cairo_pattern_set_extend(pattern, gradient.repeating && span > 0 ? CAIRO_EXTEND_REPEAT : CAIRO_EXTEND_PAD);
    return {first, last};
}

CairoPattern LinearPattern(const Gradient& gradient, const Box& area) {
    double angle = gradient.angle;
    // For corner 1, 1 of a box 200 by 100 this gives atan2(100, -200), about 153.4 degrees, at
    // right angles to the diagonal between the other two corners.
    if (gradient.corner_x != 0 && gradient.corner_y != 0) {
        // Towards a corner, the line at 50 % joins the other two corners.
        angle = std::atan2(gradient.corner_x * area.height, -gradient.corner_y * area.width) * 180 / M_PI;
    }
    const double radians = angle * M_PI / 180;
    // Zero degrees points up and 90 to the right; the minus is there because y grows downwards.
    const double dx = std::sin(radians);
    const double dy = -std::cos(radians);
    // Just long enough for the end colours to fall on the corners: a 200 by 100 box gives 200 at
    // 90 degrees, 100 at 0 and about 212 at 45.
    const double length = std::abs(area.width * dx) + std::abs(area.height * dy);
    const double cx = area.x + area.width / 2;
    const double cy = area.y + area.height / 2;
    // Built for the whole line first, then narrowed to the stops' range.
    CairoPattern probe(cairo_pattern_create_linear(0, 0, 1, 0));
    const auto [first, last] = AddStops(probe.get(), gradient, length);
    // With first 0.25 and last 0.75, a line of 200 runs from -50 to 50 around the centre. The 1e-6
    // keeps the two points apart when all stops coincide, so that the line keeps its direction.
    const double start = -length / 2 + first * length;
    const double end = -length / 2 + (last > first ? last : first + 1e-6) * length;
    CairoPattern pattern(cairo_pattern_create_linear(cx + dx * start, cy + dy * start, cx + dx * end, cy + dy * end));
    AddStops(pattern.get(), gradient, length);
    return pattern;
}

CairoPattern RadialPattern(const Gradient& gradient, const Box& area) {
    const double cx = area.width * gradient.center_x / 100;
    const double cy = area.height * gradient.center_y / 100;
    const double near_x = std::min(std::abs(cx), std::abs(area.width - cx));
    const double far_x = std::max(std::abs(cx), std::abs(area.width - cx));
    const double near_y = std::min(std::abs(cy), std::abs(area.height - cy));
    const double far_y = std::max(std::abs(cy), std::abs(area.height - cy));
    double rx = 0, ry = 0;
    if (gradient.radius_x && gradient.radius_y) {
        rx = *gradient.radius_x;
        ry = *gradient.radius_y;
    } else {
        switch (gradient.extent) {
            case Gradient::Extent::ClosestSide:
                rx = near_x, ry = near_y;
                if (gradient.circle) rx = ry = std::min(near_x, near_y);
                break;
            case Gradient::Extent::FarthestSide:
                rx = far_x, ry = far_y;
                if (gradient.circle) rx = ry = std::max(far_x, far_y);
                break;
            case Gradient::Extent::ClosestCorner:
                // Times the square root of 2, the ellipse keeps the proportions of the
                // closest-side one and passes through the corner: each axis adds one half to the
                // ellipse equation's sum of 1.
                if (gradient.circle) rx = ry = std::hypot(near_x, near_y);
                else rx = near_x * M_SQRT2, ry = near_y * M_SQRT2;
                break;
            case Gradient::Extent::FarthestCorner:
                if (gradient.circle) rx = ry = std::hypot(far_x, far_y);
                else rx = far_x * M_SQRT2, ry = far_y * M_SQRT2;
                break;
        }
    }
    // With a radius of zero, ry / rx would be undefined or the matrix below impossible to invert.
    rx = std::max(rx, 1e-3);
    ry = std::max(ry, 1e-3);
    CairoPattern probe(cairo_pattern_create_radial(0, 0, 0, 0, 0, 1));
    const auto [first, last] = AddStops(probe.get(), gradient, rx);
    CairoPattern pattern(
        cairo_pattern_create_radial(0, 0, std::max(0.0, first) * rx, 0, 0, std::max(last, first + 1e-6) * rx));
    AddStops(pattern.get(), gradient, rx);
    // A circle in pattern space, stretched into the ellipse.
    cairo_matrix_t matrix;
    // A pattern matrix leads from user space to pattern space, so the mapping is built the other
    // way round and then inverted. With rx 100 and ry 50 the circle is halved in height.
    cairo_matrix_init_translate(&matrix, area.x + cx, area.y + cy);
    cairo_matrix_scale(&matrix, 1, ry / rx);
    cairo_matrix_invert(&matrix);
    cairo_pattern_set_matrix(pattern.get(), &matrix);
    return pattern;
}

// One pass of a box blur of `radius` along rows (or columns, by strides).
void BoxBlurLine(unsigned char* data, int count, int step, int radius, std::vector<int>& scratch) {
    // The original values are kept aside, since data is overwritten while later windows still need
    // them.
    scratch.assign(static_cast<std::size_t>(count), 0);
    for (int i = 0; i < count; ++i) scratch[static_cast<std::size_t>(i)] = data[i * step];
    const int width = 2 * radius + 1;
    // The window slides by one value in and one out, so its cost per pixel does not grow with the
    // radius. Positions beyond the line count as 0: with radius 1, 0 0 255 0 0 becomes 0 85 85 85
    // 0.
    int sum = 0;
    for (int i = -radius; i <= radius; ++i) {
        if (i >= 0 && i < count) sum += scratch[static_cast<std::size_t>(i)];
    }
    for (int i = 0; i < count; ++i) {
        data[i * step] = static_cast<unsigned char>((sum + width / 2) / width);
        const int leaving = i - radius;
        const int entering = i + radius + 1;
        if (leaving >= 0) sum -= scratch[static_cast<std::size_t>(leaving)];
        if (entering < count) sum += scratch[static_cast<std::size_t>(entering)];
    }
}

// Three box blurs come close to a Gaussian of the given deviation.
void BlurMask(cairo_surface_t* mask, double sigma) {
    // A box of width w has variance (w * w - 1) / 12, and three of them must add up to sigma
    // squared, so w is sqrt(4 * sigma * sigma + 1) and the radius (w - 1) / 2. Sigma 2 gives 1.56,
    // rounded to 2.
    const int radius = std::max(0, static_cast<int>(std::lround((std::sqrt(4 * sigma * sigma + 1) - 1) / 2)));
    if (radius == 0) return;
    // cairo must finish its own drawing before the bytes are touched, and be told of the change
    // afterwards.
    cairo_surface_flush(mask);
    unsigned char* data = cairo_image_surface_get_data(mask);
    const int width = cairo_image_surface_get_width(mask);
    const int height = cairo_image_surface_get_height(mask);
    const int stride = cairo_image_surface_get_stride(mask);
    std::vector<int> scratch;
    for (int pass = 0; pass < 3; ++pass) {
        for (int y = 0; y < height; ++y) BoxBlurLine(data + y * stride, width, 1, radius, scratch);
        for (int x = 0; x < width; ++x) BoxBlurLine(data + x, height, stride, radius, scratch);
    }
    cairo_surface_mark_dirty(mask);
}

Box Inflated(const Box& box, double by) {
    return {box.x - by, box.y - by, std::max(0.0, box.width + 2 * by), std::max(0.0, box.height + 2 * by)};
}

litehtml::border_radiuses SpreadRadii(const litehtml::border_radiuses& radii, int spread) {
    litehtml::border_radiuses out = radii;
    // A square corner stays square however far the shadow spreads; a radius of 8 becomes 12 with
    // spread 4 and 0 with spread -10.
    auto grow = [spread](int& r) { r = r > 0 ? std::max(0, r + spread) : 0; };
    grow(out.top_left_x), grow(out.top_left_y), grow(out.top_right_x), grow(out.top_right_y);
    grow(out.bottom_left_x), grow(out.bottom_left_y), grow(out.bottom_right_x), grow(out.bottom_right_y);
    return out;
}

}  // namespace

void PaintGradient(cairo_t* cr, const Gradient& gradient, const Box& area) {
    if (area.width <= 0 || area.height <= 0 || gradient.stops.empty()) return;
    const CairoPattern pattern =
        gradient.kind == Gradient::Kind::Linear ? LinearPattern(gradient, area) : RadialPattern(gradient, area);
    CairoSavedState saved(cr);
    cairo_set_source(cr, pattern.get());
    cairo_paint(cr);
}

void PaintBlurred(cairo_t* cr, const Box& bounds, double blur, const DrawingColour& colour,
                  const std::function<void(cairo_t*)>& fill_shape) {
    CairoSavedState saved(cr);
    const double sigma = blur / 2;
    // Three deviations hold nearly all of the blur, and the extra pixel makes up for left and top
    // being rounded down.
    const double pad = std::ceil(3 * sigma) + 1;
    const double width = std::ceil(bounds.width + 2 * pad);
    const double height = std::ceil(bounds.height + 2 * pad);
    if (blur <= 0 || width * height > kMaxMaskPixels) {
        cairo_new_path(cr);
        // The callback is to add the path and, if need be, set the fill rule; the filling itself
        // follows here.
        fill_shape(cr);
        SetSourceColour(cr, colour);
        cairo_fill(cr);
        return;
    }
    const double left = std::floor(bounds.x - pad);
    const double top = std::floor(bounds.y - pad);
    CairoSurface mask(cairo_image_surface_create(CAIRO_FORMAT_A8, static_cast<int>(width), static_cast<int>(height)));
    if (cairo_surface_status(mask.get()) != CAIRO_STATUS_SUCCESS) return;
    {
        // The shape comes in the target's coordinates, so the mask's origin is moved to left, top.
        CairoContext mask_cr(cairo_create(mask.get()));
        cairo_translate(mask_cr.get(), -left, -top);
        fill_shape(mask_cr.get());
        cairo_set_source_rgba(mask_cr.get(), 0, 0, 0, 1);
        cairo_fill(mask_cr.get());
    }
    BlurMask(mask.get(), sigma);
    SetSourceColour(cr, colour);
    cairo_mask_surface(cr, mask.get(), left, top);
}

void PaintOuterShadows(cairo_t* cr, const std::vector<Shadow>& shadows, const Box& border_box,
                       const litehtml::border_radiuses& radii) {
    CairoSavedState saved(cr);
    // Outer shadows never show under the box itself.
    double x1, y1, x2, y2;
    // The whole clip area plus the box, under the even-odd rule, leaves the area with the box cut
    // out. The winding rule is set again because the shadows are filled under the current rule.
    cairo_clip_extents(cr, &x1, &y1, &x2, &y2);
    cairo_new_path(cr);
    cairo_rectangle(cr, x1, y1, x2 - x1, y2 - y1);
    AddRoundedBox(cr, border_box, radii);
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
    cairo_clip(cr);
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);
    for (auto shadow = shadows.rbegin(); shadow != shadows.rend(); ++shadow) {
        if (shadow->inset || shadow->colour.alpha <= 0) continue;
        Box shape = Inflated(border_box, shadow->spread);
        shape.x += shadow->x;
        shape.y += shadow->y;
        if (shape.width <= 0 || shape.height <= 0) continue;
        const litehtml::border_radiuses shape_radii = SpreadRadii(radii, static_cast<int>(std::lround(shadow->spread)));
        PaintBlurred(cr, shape, shadow->blur, shadow->colour,
                     [&](cairo_t* target) { AddRoundedBox(target, shape, shape_radii); });
    }
}

void PaintInsetShadows(cairo_t* cr, const std::vector<Shadow>& shadows, const Box& padding_box,
                       const litehtml::border_radiuses& radii) {
    CairoSavedState saved(cr);
    cairo_new_path(cr);
    AddRoundedBox(cr, padding_box, radii);
    cairo_clip(cr);
    for (auto shadow = shadows.rbegin(); shadow != shadows.rend(); ++shadow) {
        if (!shadow->inset || shadow->colour.alpha <= 0) continue;
        // The shadow is everything outside the box moved and shrunk.
        Box hole = Inflated(padding_box, -shadow->spread);
        hole.x += shadow->x;
        hole.y += shadow->y;
        const litehtml::border_radiuses hole_radii = SpreadRadii(radii, -static_cast<int>(std::lround(shadow->spread)));
        // The outer edge is blurred too. It lies more than two blur radii away, beyond the 1.5
        // that three deviations make, so its fade stays outside the clip.
        const Box outside = Inflated(padding_box, shadow->blur * 2 + std::abs(shadow->x) + std::abs(shadow->y) + 2);
        PaintBlurred(cr, outside, shadow->blur, shadow->colour, [&](cairo_t* target) {
            cairo_set_fill_rule(target, CAIRO_FILL_RULE_EVEN_ODD);
            cairo_rectangle(target, outside.x, outside.y, outside.width, outside.height);
            // A spread that closes the hole leaves the whole padding box in the shadow's colour.
            if (hole.width > 0 && hole.height > 0) AddRoundedBox(target, hole, hole_radii);
        });
    }
}

}  // namespace vellis::native
