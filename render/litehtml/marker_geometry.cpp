/*
 * Replaces litehtml's box for a disc, circle or square outside the text with one derived from the
 * font's ascent.
 */
#include "render/litehtml/marker_geometry.h"

namespace vellis::native {
namespace {

constexpr int kGapBeforeText = 11;

bool IsSymbol(litehtml::list_style_type type) {
    return type == litehtml::list_style_type_disc || type == litehtml::list_style_type_circle ||
           type == litehtml::list_style_type_square;
}

}  // namespace

litehtml::position BrowserMarkerBox(const litehtml::list_marker& marker, const FontMetrics& font) {
    const int size = font.size_px;
    // litehtml's box: size - size * 2 / 3 square, size before the text,
    // centred in a line of the font's height.
    const int litehtml_side = size - size * 2 / 3;
    // Another width means that the box is not the one the steps below work back from, so it is
    // kept.
    if (!marker.image.empty() || !IsSymbol(marker.marker_type) || marker.pos.width != litehtml_side || size <= 0) {
        return marker.pos;
    }
    const int text_left = marker.pos.x + size;
    // Undoes the centring to get back to the line's top.
    const int line_top = marker.pos.y - font.height / 2 + litehtml_side / 2;
    const int ascent = font.ascent;
    // An ascent of 15 gives a side of (10 + 1) / 2 = 5, placed 3 * 5 / 2 = 7 below the line's top.
    const int side = (ascent * 2 / 3 + 1) / 2;
    return litehtml::position(text_left - kGapBeforeText - side, line_top + 3 * (ascent - ascent * 2 / 3) / 2, side,
                              side);
}

}  // namespace vellis::native
