// A shaped one-line text kept as the glyphs cairo draws, so that drawing it
// again is one cairo call per run of a face: no pango renderer, no layout
// iterator, no attribute scan per word.
#pragma once

#include <cairo.h>
#include <pango/pango.h>

#include <optional>
#include <vector>

namespace vellis::native {

struct LaidGlyph {
    unsigned long index;
    int x;  // from the run's origin, pango units
    int y;  // below the run's baseline, pango units
};

// The glyphs of one face, from the run's origin: the line's left edge plus
// the runs before it, on the baseline less the run's rise (pango units).
struct LaidRun {
    cairo_scaled_font_t* font;  // owned by the layout's face
    int x;
    int y;
    std::vector<LaidGlyph> glyphs;
};

struct LaidGlyphs {
    std::vector<LaidRun> runs;
};

// The layout's glyphs as pango's cairo renderer places them, or nothing
// when drawing it takes more than glyphs (several lines, attributes,
// vertical text, a glyph no face has, a face cairo cannot draw). The layout
// must outlive the result: its faces own the fonts.
std::optional<LaidGlyphs> LayOutGlyphs(PangoLayout* layout);

// Draws the glyphs with the layout's top left corner at (x, y), in user
// space, as pango_cairo_show_layout draws it from the current point: the
// same cairo calls with the same glyph positions, so the same pixels.
// `scratch` is reused between calls. Leaves the last run's font set.
void ShowLaidGlyphs(cairo_t* cr, const LaidGlyphs& glyphs, double x, double y, std::vector<cairo_glyph_t>& scratch);

}  // namespace vellis::native
