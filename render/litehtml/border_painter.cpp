/*
 * Paints the four borders of a box in one of two ways, chosen by PaintBorders. A rounded border
 * with four equal sides is filled or stroked along its curve when its style allows it. Otherwise
 * each visible side is painted as a polygon mitred against its neighbours, and rounded corners
 * come from clipping those polygons to the ring between the outer and inner outlines. SideGeometry
 * supplies the polygons, and PaintSide splits them into bands by style or hands over to StrokeSide
 * for dashes and dots.
 */
#include "render/litehtml/border_painter.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "render/litehtml/cairo_owners.h"
#include "render/litehtml/drawing_colour.h"
#include "render/litehtml/rounded_box.h"

namespace vellis::native {
namespace {

enum class Side { Top, Right, Bottom, Left };

struct Point {
    double x, y;
};

// The two tones of three-dimensional styles: the colour itself in shadow,
// blended towards white in the light.
DrawingColour Lighter(DrawingColour c) {
    // Blending keeps the two tones apart even for black: a channel of 0 becomes 0.7, one of 0.5
    // becomes 0.85, and 1 stays 1.
    constexpr double kTowardsWhite = 0.7;
    return {c.red + (1 - c.red) * kTowardsWhite, c.green + (1 - c.green) * kTowardsWhite,
            c.blue + (1 - c.blue) * kTowardsWhite, c.alpha};
}

// Named for the inset look, where the bottom and right edges catch the light; outset swaps the two
// tones.
bool IsLitSide(Side side) { return side == Side::Bottom || side == Side::Right; }

bool IsVisible(const litehtml::border& border) {
    return border.width > 0 && border.style != litehtml::border_style_none &&
           border.style != litehtml::border_style_hidden && border.color.alpha > 0;
}

// An invisible side has no thickness here, so its neighbours end square at that corner instead of
// being mitred.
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
        // Depth 0 is the outer edge, 1 the inner edge, and more than 1 reaches into the box. For a
        // box 100 wide at 0, 0 with left 10, right 20 and top 4, the top side at 0.5 runs from (5,
        // 2) to (90, 2).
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

    // The side's middle line from one outer corner to the other, along
    // which dashes and dots are stroked: they start on whole pixels.
    std::array<Point, 2> CentreLine() const {
        // Takes the position across the side from the middle but the ends from the outer edge:
        // with a left border of 10, the top line starts at x 0, not 5.
        const auto outer = Line(0);
        const auto middle = Line(0.5);
        if (side_ == Side::Top || side_ == Side::Bottom) {
            return {Point{outer[0].x, middle[0].y}, Point{outer[1].x, middle[1].y}};
        }
        return {Point{middle[0].x, outer[0].y}, Point{middle[1].x, outer[1].y}};
    }

    void AddBand(cairo_t* cr, double from, double to) const {
        // Both lines run the same way round the box, so the inner one is walked backwards to keep
        // the polygon from crossing itself. The band is only added to the path; the caller fills
        // it or clips to it.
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

void FillBand(cairo_t* cr, const SideGeometry& geometry, double from, double to, DrawingColour color) {
    SetSourceColour(cr, color);
    geometry.AddBand(cr, from, to);
    cairo_fill(cr);
}

void StrokeSide(cairo_t* cr, const SideGeometry& geometry, const litehtml::border& border, DrawingColour color) {
    CairoSavedState saved(cr);
    // The stroke runs from outer corner to outer corner, so without this clip it would paint over
    // the mitres of the neighbouring sides.
    geometry.AddBand(cr, 0, 1);
    cairo_clip(cr);
    const double width = border.width;
    const auto centre = geometry.CentreLine();
    SetSourceColour(cr, color);
    cairo_set_line_width(cr, width);
    if (border.style == litehtml::border_style_dotted && width >= 2) {
        // A dash of no length with round caps is a dot as wide as the border. The offset puts the
        // first dot half a width in, so it is whole: a width of 4 gives centres at 2, 10, 18.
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

// Paints one side. `depth` is how far (in border thicknesses) the side's
// polygon reaches inwards: 1 for square corners, more under a rounded ring
// clip so that the curved corners are covered too.
void PaintSide(cairo_t* cr, const SideGeometry& geometry, const litehtml::border& border, Side side, double depth) {
    const DrawingColour color = DrawingColourOf(border.color);
    const DrawingColour shadow = color;
    const DrawingColour light = Lighter(color);
    switch (border.style) {
        case litehtml::border_style_dotted:
        case litehtml::border_style_dashed:
            StrokeSide(cr, geometry, border, color);
            break;
        case litehtml::border_style_double:
            // Below 3 pixels there is no room for two lines and a gap. At 3 the lines cover 0 to 1
            // and 2 to 3; the inner one extends to `depth` so that it fills the curved corners.
            if (border.width >= 3) {
                FillBand(cr, geometry, 0, 1.0 / 3, color);
                FillBand(cr, geometry, 2.0 / 3, depth, color);
            } else {
                FillBand(cr, geometry, 0, depth, color);
            }
            break;
        case litehtml::border_style_inset:
            FillBand(cr, geometry, 0, depth, IsLitSide(side) ? light : shadow);
            break;
        case litehtml::border_style_outset:
            FillBand(cr, geometry, 0, depth, IsLitSide(side) ? shadow : light);
            break;
        case litehtml::border_style_groove:
            // A groove is an inset outer half around an outset inner half; a ridge is the reverse.
            FillBand(cr, geometry, 0, 0.5, IsLitSide(side) ? light : shadow);
            FillBand(cr, geometry, 0.5, depth, IsLitSide(side) ? shadow : light);
            break;
        case litehtml::border_style_ridge:
            FillBand(cr, geometry, 0, 0.5, IsLitSide(side) ? shadow : light);
            FillBand(cr, geometry, 0.5, depth, IsLitSide(side) ? light : shadow);
            break;
        default:
            FillBand(cr, geometry, 0, depth, color);
            break;
    }
}

bool SameBorder(const litehtml::border& a, const litehtml::border& b) {
    return a.width == b.width && a.style == b.style && a.color.red == b.color.red &&
           a.color.green == b.color.green && a.color.blue == b.color.blue && a.color.alpha == b.color.alpha;
}

// How deep the sides' polygons may reach before they meet in the middle.
double DeepestSideReach(const Box& box, const litehtml::borders& borders) {
    // At depth f opposite sides together cover f times their widths. A box of 100 by 40 with
    // borders of 10 left and right and 5 above and below gives min(100 / 20, 40 / 10) = 4.
    const double across = Width(borders.left) + Width(borders.right);
    const double down = Width(borders.top) + Width(borders.bottom);
    double reach = 1e9;
    if (across > 0) reach = std::min(reach, box.width / across);
    if (down > 0) reach = std::min(reach, box.height / down);
    // Borders thicker than the box would give less than 1, but a side is painted at least to its
    // own full thickness.
    return std::max(1.0, reach);
}

// A rounded border whose four sides are alike, drawn along its curve.
// False for styles that are drawn side by side instead.
bool PaintUniformRoundedBorder(cairo_t* cr, const Box& box, const litehtml::borders& borders) {
    // The top stands for all four sides, which the caller has checked to be equal. A false result
    // must leave nothing painted, because the caller then draws the sides one by one.
    const litehtml::border& border = borders.top;
    const double w = border.width;
    const DrawingColour color = DrawingColourOf(border.color);
    auto inset_box = [&](double by) {
        return Box{box.x + by, box.y + by, box.width - 2 * by, box.height - 2 * by};
    };
    auto inset_radii = [&](double by) {
        litehtml::margins margins;
        // Radii shrink by whole pixels: an inset of 1.5 takes 1 off the radii, though the box
        // itself shrinks by 1.5.
        margins.left = margins.right = margins.top = margins.bottom = static_cast<int>(by);
        litehtml::border_radiuses radii = FittedRadii(borders.radius, box);
        radii -= margins;
        return radii;
    };
    auto fill_ring = [&](double outer, double inner) {
        SetSourceColour(cr, color);
        AddRoundedBox(cr, inset_box(outer), inset_radii(outer));
        AddRoundedBox(cr, inset_box(inner), inset_radii(inner));
        // Even-odd leaves the inside of the inner outline empty, so only the ring is filled. The
        // rule is put back for the fills that follow.
        cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
        cairo_fill(cr);
        cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);
    };
    switch (border.style) {
        case litehtml::border_style_solid:
            fill_ring(0, w);
            return true;
        case litehtml::border_style_double:
            if (w < 3) {
                fill_ring(0, w);
            } else {
                // Rounding keeps the edges of both lines on whole pixels: a width of 7 gives rings
                // from 0 to 2 and from 5 to 7.
                fill_ring(0, std::round(w / 3));
                fill_ring(w - std::round(w / 3), w);
            }
            return true;
        case litehtml::border_style_dashed:
        case litehtml::border_style_dotted: {
            const bool round_dots = border.style == litehtml::border_style_dotted && w >= 2;
            const double dash[] = {round_dots ? 0 : (border.style == litehtml::border_style_dotted ? w : 3 * w),
                                   border.style == litehtml::border_style_dotted ? 2 * w : 3 * w};
            SetSourceColour(cr, color);
            cairo_set_line_width(cr, w);
            cairo_set_line_cap(cr, round_dots ? CAIRO_LINE_CAP_ROUND : CAIRO_LINE_CAP_BUTT);
            cairo_set_dash(cr, dash, 2, 0);
            // A stroke spreads equally to both sides of its path, so half the width inwards makes
            // it cover exactly the border's thickness.
            AddRoundedBox(cr, inset_box(w / 2), inset_radii(w / 2));
            cairo_stroke(cr);
            return true;
        }
        default:
            return false;
    }
}

}  // namespace

void PaintBorders(cairo_t* cr, const litehtml::borders& borders, const litehtml::position& position) {
    const Box box = BoxOf(position);
    if (box.width <= 0 || box.height <= 0) return;
    CairoSavedState saved(cr);
    // Cairo adds new outlines to the current path, so one left over from earlier drawing would
    // join the first fill or clip.
    cairo_new_path(cr);
    const bool rounded = HasRadius(borders.radius);
    // Checking the top for visibility is enough once all sides are equal. The painting call comes
    // last because it draws as it is evaluated; for inset, outset, groove and ridge it returns
    // false and the sides are painted below.
    if (rounded && IsVisible(borders.top) && SameBorder(borders.top, borders.right) &&
        SameBorder(borders.top, borders.bottom) && SameBorder(borders.top, borders.left) &&
        PaintUniformRoundedBorder(cr, box, borders)) {
        return;
    }
    if (rounded) {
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
        // Limits the clip to the ring between the two outlines. The winding rule is restored at
        // once, since the side polygons are filled after this.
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
    // Near a rounded corner the ring reaches further in than the border's thickness, so the
    // polygons are deepened and the clip cuts off the excess.
    const double depth = rounded ? DeepestSideReach(box, borders) : 1.0;
    for (const auto& [side, border] : sides) {
        if (IsVisible(*border)) PaintSide(cr, SideGeometry(box, borders, side), *border, side, depth);
    }
}

}  // namespace vellis::native
