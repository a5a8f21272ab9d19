/*
 * Paints element backgrounds and list markers with cairo. Both entry points skip empty boxes, work
 * under a CairoSavedState and start a fresh path, then leave images to PaintImage, which fills a
 * rectangle with a scaled pattern. For backgrounds the clip set beforehand gives the shape, so
 * colour and image need no knowledge of rounded corners.
 */
#include "render/litehtml/background_painter.h"

#include <algorithm>
#include <cmath>

#include "render/litehtml/cairo_owners.h"
#include "render/litehtml/drawing_colour.h"
#include "render/litehtml/rounded_box.h"

namespace vellis::native {
namespace {

// Draws the image scaled to `size` with its top left corner at `origin`,
// repeated along the axes that `repeat` names, within the current clip.
void PaintImage(cairo_t* cr, const LoadedImage& image, double origin_x, double origin_y, double width,
                double height, litehtml::background_repeat repeat, const Box& area) {
    // Both sizes are divisors in the matrix below.
    if (width <= 0 || height <= 0) return;
    const CairoSurface tile = image.TileOfSize(width, height);
    if (!tile) return;
    CairoPattern pattern(cairo_pattern_create_for_surface(tile.get()));
    cairo_matrix_t matrix;
    // A pattern's matrix maps page coordinates to tile pixels, so the scale is tile size over
    // drawn size. Cairo applies the later translation first: with a 200-pixel tile drawn 100 wide,
    // the point origin_x + 50 becomes 50, then tile pixel 100.
    cairo_matrix_init_scale(&matrix, cairo_image_surface_get_width(tile.get()) / width,
                            cairo_image_surface_get_height(tile.get()) / height);
    cairo_matrix_translate(&matrix, -origin_x, -origin_y);
    cairo_pattern_set_matrix(pattern.get(), &matrix);
    cairo_pattern_set_filter(pattern.get(), CAIRO_FILTER_GOOD);

    // Along a repeated axis the fill spans the area; along the other it shrinks to one image. The
    // extend mode acts on both axes at once, so for repeat-x it is this narrowed height that keeps
    // the picture to a single row.
    Box fill = area;
    const bool repeat_x = repeat == litehtml::background_repeat_repeat || repeat == litehtml::background_repeat_repeat_x;
    const bool repeat_y = repeat == litehtml::background_repeat_repeat || repeat == litehtml::background_repeat_repeat_y;
    // Unrepeated, the edge pixels extend so that scaling does not fade the
    // image's border into what lies behind it.
    cairo_pattern_set_extend(pattern.get(), repeat_x || repeat_y ? CAIRO_EXTEND_REPEAT : CAIRO_EXTEND_PAD);
    if (!repeat_x) {
        fill.x = origin_x;
        fill.width = width;
    }
    if (!repeat_y) {
        fill.y = origin_y;
        fill.height = height;
    }
    cairo_set_source(cr, pattern.get());
    cairo_rectangle(cr, fill.x, fill.y, fill.width, fill.height);
    cairo_fill(cr);
}

}  // namespace

void PaintBackground(cairo_t* cr, const litehtml::background_paint& paint, const litehtml::position& area,
                     const LoadedImage* image) {
    const Box box = BoxOf(area);
    if (box.width <= 0 || box.height <= 0) return;
    CairoSavedState saved(cr);
    // Cairo's saved state does not include the path, and a leftover one would become part of the
    // clip.
    cairo_new_path(cr);
    if (paint.is_root) {
        cairo_rectangle(cr, box.x, box.y, box.width, box.height);
    } else {
        AddRoundedBox(cr, box, paint.border_radius);
    }
    cairo_clip(cr);

    // The colour goes down before the image, so that it shows through the image's transparent
    // parts.
    if (paint.color.alpha > 0) {
        SetSourceColour(cr, DrawingColourOf(paint.color));
        cairo_paint(cr);
    }
    if (image != nullptr) {
        // Each axis falls back to the image's own size separately when no positive size is given.
        double width = paint.image_size.width > 0 ? paint.image_size.width : image->width;
        double height = paint.image_size.height > 0 ? paint.image_size.height : image->height;
        if (image->ratio_only && width == image->width && height == image->height) {
            // Browsers fit a picture that has only a ratio into the area, as
            // background-size: contain would.
            const Box origin = BoxOf(paint.origin_box);
            // The smaller ratio makes both sides fit: a 100 by 50 picture in a 300 by 300 origin
            // box gets min(3, 6) = 3 and is drawn 300 by 150. An empty origin box gives 0, and the
            // size then stays unscaled.
            const double scale = std::min(origin.width / width, origin.height / height);
            if (scale > 0) {
                width *= scale;
                height *= scale;
            }
        }
        PaintImage(cr, *image, paint.position_x, paint.position_y, width, height, paint.repeat, box);
    }
}

void PaintListMarker(cairo_t* cr, const litehtml::list_marker& marker, const LoadedImage* image) {
    const Box box = BoxOf(marker.pos);
    if (box.width <= 0 || box.height <= 0) return;
    CairoSavedState saved(cr);
    cairo_new_path(cr);
    if (image != nullptr) {
        // Drawn at the image's own size from the box's top left corner. With neither axis
        // repeated, PaintImage replaces the whole area by the image's rectangle, so the box does
        // not cut it.
        PaintImage(cr, *image, box.x, box.y, image->width, image->height, litehtml::background_repeat_no_repeat,
                   box);
        return;
    }
    SetSourceColour(cr, DrawingColourOf(marker.color));
    const double radius = std::min(box.width, box.height) / 2;
    const double cx = box.x + box.width / 2;
    const double cy = box.y + box.height / 2;
    switch (marker.marker_type) {
        case litehtml::list_style_type_circle:
            // A ring around the box's edge, as browsers draw it.
            cairo_set_line_width(cr, std::max(1.0, radius / 3));
            cairo_arc(cr, cx, cy, radius + 0.5, 0, 2 * M_PI);
            cairo_stroke(cr);
            break;
        case litehtml::list_style_type_disc:
            cairo_arc(cr, cx, cy, radius, 0, 2 * M_PI);
            cairo_fill(cr);
            break;
        case litehtml::list_style_type_square:
            cairo_rectangle(cr, box.x, box.y, box.width, box.height);
            cairo_fill(cr);
            break;
        // Other marker types paint nothing here.
        default:
            break;
    }
}

}  // namespace vellis::native
