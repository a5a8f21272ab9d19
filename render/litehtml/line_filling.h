// Which words fill a line, decided as browsers decide it. litehtml 0.6 adds
// a word to a line while the whole-pixel widths of the words so far fit,
// may end a line between any two words, and follows only the block's own
// white-space. Browsers keep the widths fractional and end a line only at
// a break opportunity. Here, for the pieces of text a block lays out:
// - a piece stays on the line while the unrounded widths of the line so
//   far, the piece and the pieces up to the next opportunity after it fit
//   the line (784.3 pixels of words do not fit 784 pixels);
// - a line ends only where a break opportunity lies between two pieces:
//   after white space, or inside a run between spaces where the break
//   rules allow it (text with no space before an element's end tag, as in
//   "<code>name</code>,", runs on), and never where the nearest element
//   holding both pieces keeps its lines whole (`white-space: nowrap` on an
//   inline span);
// - each piece takes the whole pixels that bring the line's width to its
//   unrounded width rounded, so that a line's words stand where their
//   fractional widths put them and its width never passes a limit that
//   its unrounded width fits.
#pragma once

#include <litehtml/litehtml.h>

namespace vellis::native {

class FlowContext;

// The line being filled in one block, during one layout of it.
class LineFilling {
public:
    // Before each layout of the block. A block made as wide as its content
    // (a float, a cell) is given the whole pixels nearest to its lines'
    // unrounded widths: they fit it again.
    void Begin(bool width_from_content) {
        line_ = nullptr;
        tolerance_ = width_from_content ? 0.5 : kTolerance;
    }

    // Whether the piece of text, about to be placed after the content of
    // `line`, starts a new line: `available` is the width from the line's
    // left edge to its right limit.
    bool StartsNewLine(const litehtml::element& block, const litehtml::element& piece, const litehtml::box& line,
                       int available, const FlowContext& context) const;

    // The whole-pixel width the piece takes on `line`, where it goes next.
    int WholeWidth(const litehtml::box& line, litehtml::element& piece, const FlowContext& context);

    // After the piece has been added to `line` with that width.
    void Placed(const litehtml::box& line, const litehtml::element& piece);

    // Whether an inline block that holds only text without edges of its
    // own (a sub or sup), about to be placed after the content of `line`,
    // starts a new line: where its text's unrounded width does not fit and
    // a break opportunity comes before it. litehtml decides it by the
    // whole-pixel widths, which may fit a footnote mark the browser moves.
    bool StartsNewLineForInlineBlock(const litehtml::element& block, litehtml::element& inline_block,
                                     const litehtml::box& line, int available, const FlowContext& context) const;

    // After litehtml has added an inline block to `line`: one that holds a
    // line of text (a sub or sup) counts with the text's unrounded width.
    void PlacedInlineBlock(const litehtml::box& line, litehtml::element& block, const FlowContext& context);

private:
    // Widths closer than this to the limit fit (browsers keep 1/64 pixel).
    static constexpr double kTolerance = 1.0 / 128;

    // The unrounded width of the line's content so far, and whether the
    // piece placed last is known (nothing else was placed after it).
    double ExactSoFar(const litehtml::box& line) const;
    bool KnowsLastPiece(const litehtml::box& line) const { return line_ == &line && line.width() == whole_; }

    const litehtml::box* line_ = nullptr;
    double exact_ = 0;                            // the line's unrounded width
    int whole_ = 0;                               // its whole-pixel width then
    const litehtml::element* last_ = nullptr;     // the piece placed last
    double pending_exact_ = 0;                    // the line's width with the piece being placed
    double tolerance_ = kTolerance;               // by how much a line's width may pass its limit
};

// Whether the element is a piece of text a line is made of (a word or a
// white-space character), not a forced break.
bool IsTextPiece(const litehtml::element& element);

// The element after `element` in the inline content of its block, going
// out of and into inline elements; nothing at the block's end or at
// anything not laid out inline.
const litehtml::element* NextInline(const litehtml::element& element, const FlowContext& context);

}  // namespace vellis::native
