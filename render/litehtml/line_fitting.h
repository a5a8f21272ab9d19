// Lines built as browsers build them. litehtml 0.6 gives a line the
// largest line height of its text and puts the baseline by the deepest
// descent, so that a line of serif text with a word of monospace code, or
// with a superscript, is as tall as a line of plain text. Browsers give
// each inline box (the block's own, and each inline element's) its line
// height around its own font's ascent and descent, the leading shared
// above and below, and make the line reach from the highest of them to the
// lowest: 16 pixel serif text with a Courier New word is a 19 pixel line,
// not 18. After a block's layout, each of its lines is measured that way
// and its content moved onto the new baseline; the lines below move by
// what it grew or shrank, fractions carried on from line to line.
#pragma once

#include <litehtml/litehtml.h>

namespace vellis::native {

class FlowContext;

// How far a box reaches above and below the baseline, pixels.
struct LineExtent {
    double above = 0;
    double below = 0;
};

// The extent of the line box that an inline element (or a block, for its
// own text) gives the lines it is in: its font's ascent and descent and its
// line height, as browsers share the leading.
LineExtent InlineBoxExtent(litehtml::element& element, const FlowContext& context);

// The lines' height as litehtml laid them out and as the block's style
// says, where that is fractional (19.2 pixels): lines that cannot be
// measured again are still spread by the fraction.
struct LineSpread {
    int whole = 0;
    double exact = 0;  // 0: whole
};

// Fits the block's lines (see above; with `measure` false, only spreads
// the fractions); returns how much taller the block's content became and
// sets `last_baseline_change` to how much farther the baseline of its last
// line now is from the line's bottom.
int FitLines(litehtml::element& block, litehtml::box::vector& boxes, const LineSpread& spread, bool measure,
             const FlowContext& context, int& last_baseline_change);

}  // namespace vellis::native
