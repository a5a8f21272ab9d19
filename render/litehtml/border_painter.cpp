#include "render/litehtml/border_painter.h"

#include <algorithm>
#include <array>

#include "render/litehtml/cairo_owners.h"
#include "render/litehtml/rounded_box.h"

namespace vellis::native {
namespace {

enum class Side { Top, Right, Bottom, Left };

struct Point {
    double x, y;
};

struct Rgba {
    double red, green, blue, alpha;
};

Rgba ColorOf(const litehtml::web_color& color) {
    return {color.red / 255.0, color.green / 255.0, color.blue / 255.0, color.alpha / 255.0};
}

// The two tones of three-dimensional styles: the colour itself in shadow,
// blended towards white in the light.
Rgba Lighter(Rgba c) {
    constexpr double kTowardsWhite = 0.7;
    return {c.red + (1 - c.red) * kTowardsWhite, c.green + (1 - c.green) * kTowardsWhite,
            c.blue + (1 - c.blue) * kTowardsWhite, c.alpha};
}

bool IsLitSide(Side side) { return side == Side::Bottom || side == Side::Right; }

bool IsVisible(const litehtml::border& border) {
    return border.width > 0 && border.style != litehtml::border_style_none &&
           border.style != litehtml::border_style_hidden && border.color.alpha > 0;
}

double Width(const litehtml::border& border) { return IsVisible(border) ? border.width : 0; }

// Geometry of one side: the band between `from` and `to`, fractions of the
// border's thickness measured from the outer edge, mitred at the corners.
class SideGeometry {
public:
    SideGeometry(const Box& box, const litehtml::borders& borders, Side side)
        : box_(box), side_(side), top_(Width(borders.top)), right_(Width(borders.right)),
          bottom_(Width(borders.bottom)), left_(Width(borders.left)) {}

    // The two ends of the line at depth `f` across the side.
    std::array<Point, 2> Line(double f) const {
        const double l = box_.x + f * left_;
        const double r = box_.x + box_.width - f * right_;
        const double t = box_.y + f * top_;
        const double b = box_.y + box_.height - f * bottom_;
        switch (side_) {
            case Side::Top: return {Point{l, t}, Point{r, t}};
            case Side::Right: return {Point{r, t}, Point{r, b}};
            case Side::Bottom: return {Point{r, b}, Point{l, b}};
            case Side::Left: return {Point{l, b}, Point{l, t}};
        }
        return {};
    }

    void AddBand(cairo_t* cr, double from, double to) const {
        const auto outer = Line(from);
        const auto inner = Line(to);
        cairo_move_to(cr, outer[0].x, outer[0].y);
        cairo_line_to(cr, outer[1].x, outer[1].y);
        cairo_line_to(cr, inner[1].x, inner[1].y);
        cairo_line_to(cr, inner[0].x, inner[0].y);
        cairo_close_path(cr);
    }

private:
    Box box_;
    Side side_;
    double top_, right_, bottom_, left_;
};

void FillBand(cairo_t* cr, const SideGeometry& geometry, double from, double to, Rgba color) {
    cairo_set_source_rgba(cr, color.red, color.green, color.blue, color.alpha);
    geometry.AddBand(cr, from, to);
    cairo_fill(cr);
}

void StrokeSide(cairo_t* cr, const SideGeometry& geometry, const litehtml::border& border, Rgba color) {
    CairoSavedState saved(cr);
    geometry.AddBand(cr, 0, 1);
    cairo_clip(cr);
    const double width = border.width;
    const auto centre = geometry.Line(0.5);
    cairo_set_source_rgba(cr, color.red, color.green, color.blue, color.alpha);
    cairo_set_line_width(cr, width);
    if (border.style == litehtml::border_style_dotted && width >= 2) {
        const double dash[] = {0, 2 * width};
        cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
        cairo_set_dash(cr, dash, 2, -width / 2);
    } else if (border.style == litehtml::border_style_dotted) {
        const double dash[] = {width, width};
        cairo_set_dash(cr, dash, 2, 0);
    } else {
        const double dash[] = {3 * width, 3 * width};
        cairo_set_dash(cr, dash, 2, 0);
    }
    cairo_move_to(cr, centre[0].x, centre[0].y);
    cairo_line_to(cr, centre[1].x, centre[1].y);
    cairo_stroke(cr);
}

void PaintSide(cairo_t* cr, const SideGeometry& geometry, const litehtml::border& border, Side side) {
    const Rgba color = ColorOf(border.color);
    const Rgba shadow = color;
    const Rgba light = Lighter(color);
    switch (border.style) {
        case litehtml::border_style_dotted:
        case litehtml::border_style_dashed:
            StrokeSide(cr, geometry, border, color);
            break;
        case litehtml::border_style_double:
            if (border.width >= 3) {
                FillBand(cr, geometry, 0, 1.0 / 3, color);
                FillBand(cr, geometry, 2.0 / 3, 1, color);
            } else {
                FillBand(cr, geometry, 0, 1, color);
            }
            break;
        case litehtml::border_style_inset:
            FillBand(cr, geometry, 0, 1, IsLitSide(side) ? light : shadow);
            break;
        case litehtml::border_style_outset:
            FillBand(cr, geometry, 0, 1, IsLitSide(side) ? shadow : light);
            break;
        case litehtml::border_style_groove:
            FillBand(cr, geometry, 0, 0.5, IsLitSide(side) ? light : shadow);
            FillBand(cr, geometry, 0.5, 1, IsLitSide(side) ? shadow : light);
            break;
        case litehtml::border_style_ridge:
            FillBand(cr, geometry, 0, 0.5, IsLitSide(side) ? shadow : light);
            FillBand(cr, geometry, 0.5, 1, IsLitSide(side) ? light : shadow);
            break;
        default:
            FillBand(cr, geometry, 0, 1, color);
            break;
    }
}

}  // namespace

void PaintBorders(cairo_t* cr, const litehtml::borders& borders, const litehtml::position& position) {
    const Box box = BoxOf(position);
    if (box.width <= 0 || box.height <= 0) return;
    CairoSavedState saved(cr);
    cairo_new_path(cr);
    if (HasRadius(borders.radius)) {
        // Rounded corners: the sides are drawn through the ring between the
        // outer and the inner rounded outline.
        litehtml::margins widths;
        widths.top = borders.top.width;
        widths.right = borders.right.width;
        widths.bottom = borders.bottom.width;
        widths.left = borders.left.width;
        litehtml::border_radiuses inner_radii = FittedRadii(borders.radius, box);
        inner_radii -= widths;
        const Box inner{box.x + widths.left, box.y + widths.top, box.width - widths.left - widths.right,
                        box.height - widths.top - widths.bottom};
        AddRoundedBox(cr, box, borders.radius);
        AddRoundedBox(cr, inner, inner_radii);
        cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
        cairo_clip(cr);
        cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);
    }
    const std::array<std::pair<Side, const litehtml::border*>, 4> sides{{
        {Side::Top, &borders.top},
        {Side::Right, &borders.right},
        {Side::Bottom, &borders.bottom},
        {Side::Left, &borders.left},
    }};
    for (const auto& [side, border] : sides) {
        if (IsVisible(*border)) PaintSide(cr, SideGeometry(box, borders, side), *border, side);
    }
}

}  // namespace vellis::native
