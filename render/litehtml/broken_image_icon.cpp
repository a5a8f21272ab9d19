/*
 * Draws the icon in a fixed order, the shaded sheet with its outline, then the fold and the hill,
 * inside a saved state so that the caller's transformation and source come back.
 */
#include "render/litehtml/broken_image_icon.h"

#include "render/litehtml/cairo_owners.h"

namespace vellis::native {

void PaintBrokenImageIcon(cairo_t* cr, double x, double y) {
    CairoSavedState saved(cr);
    cairo_translate(cr, x, y);
    // The sheet, its top right corner folded down.
    cairo_move_to(cr, 0.5, 0.5);
    // Corners lie on half pixels so that the outline, one unit wide, fills whole pixels when x and
    // y are whole and the scale is one.
    cairo_line_to(cr, 10.5, 0.5);
    cairo_line_to(cr, 14.5, 4.5);
    cairo_line_to(cr, 14.5, 15.5);
    cairo_line_to(cr, 0.5, 15.5);
    cairo_close_path(cr);
    CairoPattern sky(cairo_pattern_create_linear(0, 0, 0, 16));
    cairo_pattern_add_color_stop_rgb(sky.get(), 0, 0.95, 0.97, 1.0);
    cairo_pattern_add_color_stop_rgb(sky.get(), 1, 0.78, 0.85, 0.96);
    cairo_set_source(cr, sky.get());
    // Keeps the path for the outline.
    cairo_fill_preserve(cr);
    cairo_set_source_rgb(cr, 0.62, 0.62, 0.63);
    cairo_set_line_width(cr, 1);
    cairo_stroke(cr);
    cairo_move_to(cr, 10.5, 0.5);
    cairo_line_to(cr, 10.5, 4.5);
    cairo_line_to(cr, 14.5, 4.5);
    cairo_stroke(cr);
    // The hill.
    cairo_move_to(cr, 1, 15);
    cairo_curve_to(cr, 3, 10, 7, 8, 12, 11);
    cairo_line_to(cr, 14, 15);
    cairo_close_path(cr);
    cairo_set_source_rgb(cr, 0.36, 0.66, 0.24);
    cairo_fill(cr);
}

}  // namespace vellis::native
