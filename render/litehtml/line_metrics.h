// The vertical metrics that browsers build lines from: the font's own
// unhinted ascent, descent and line gap (the OS/2 typographic values when
// the font asks for them, otherwise the hhea ones), each rounded to whole
// pixels on its own. A line of `line-height: normal` is their sum; pango's
// hinted metrics round the ascent up and make many sizes a pixel taller.
#pragma once

#include <pango/pango.h>

#include <optional>

namespace vellis::native {

struct LineMetrics {
    int ascent = 0;
    int descent = 0;
    int line_gap = 0;
    double x_height = 0;  // unrounded, what an ex is; 0 when the font does not say
};

// For the font at `size_px` pixels; nothing when the font has no such
// tables (a bitmap font, say).
std::optional<LineMetrics> FontLineMetrics(PangoFont* font, double size_px);

// Where a font's underline and line-through go, in pango units, positions
// upwards from the baseline: the values pango's metrics of the font give,
// read from its tables without the rest of those metrics (which lay out a
// sample text to measure its characters' widths).
struct DecorationMetrics {
    int underline_position = 0;
    int underline_thickness = 0;
    int strikethrough_position = 0;
    int strikethrough_thickness = 0;
};

// Nothing when the font lacks one of the four (pango then makes them up).
std::optional<DecorationMetrics> FontDecorationMetrics(PangoFont* font);

}  // namespace vellis::native
