// A shaped one-line text kept as the glyphs cairo draws, so that drawing it
// again is one cairo call per run of a face: no pango renderer, no layout
// iterator, no attribute scan per word.
#pragma once

#include <cairo.h>
#include <pango/pango.h>

#include <optional>
#include <string_view>
#include <vector>

#include "render/litehtml/gobject_owners.h"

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

// A text shaped into one line as a PangoLayout of it would shape it, made
// without the layout: pango's itemization and shaping only, with none of
// the layout's line breaking, extents and bookkeeping.
struct ShapedLine {
    int width = 0;     // the layout's logical width, pango units
    int baseline = 0;  // below the layout's top, pango units (with glyphs)
    // The glyphs, where the text is one run of one face whose glyphs all
    // exist; none where drawing it takes the layout.
    std::optional<LaidGlyphs> glyphs;
    std::vector<GObjectOwner<PangoFont>> faces;  // own the glyphs' fonts
};

// The text in the context with the attributes (which only choose fonts), or
// nothing where a layout does more with it than itemize and shape: controls
// (tabs, line and paragraph ends), soft hyphens and hyphenation points,
// text that is not UTF-8, right-to-left text or embedding, no font.
std::optional<ShapedLine> ShapeOneLine(PangoContext* context, PangoAttrList* attributes, std::string_view text);

// Draws the glyphs with the layout's top left corner at (x, y), in user
// space, as pango_cairo_show_layout draws it from the current point: the
// same cairo calls with the same glyph positions, so the same pixels.
// `scratch` is reused between calls. Leaves the last run's font set.
void ShowLaidGlyphs(cairo_t* cr, const LaidGlyphs& glyphs, double x, double y, std::vector<cairo_glyph_t>& scratch);

}  // namespace vellis::native
