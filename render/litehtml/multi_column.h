// Multi-column layout (`columns`, `column-count`, `column-width`,
// `column-gap`), which litehtml 0.6 does not know: it lays such a block out
// in one column as wide as the block. A block that asks for columns is laid
// out at the width of one column, and its content, down to the first level
// with more than one block (the items of a list inside it, say), is then
// dealt out in order into columns of balanced height, side by side, as
// browsers do for content that does not break inside its blocks.
#pragma once

#include <optional>

#include <litehtml/litehtml.h>

namespace vellis::native {

struct Columns {
    int count = 1;
    int width = 0;  // of each column
    int gap = 0;
};

// The columns the element's style asks for in `available` pixels of
// content width; nothing when it asks for none or for a single one.
std::optional<Columns> ColumnsOf(const litehtml::element& element, int available);

// Whether the element's style names any of the properties ColumnsOf reads
// first: where it does not, ColumnsOf finds none at any width.
bool AsksForColumns(const litehtml::element& element);

// Deals the block's content, laid out in one column of `columns.width`,
// out into the columns; the block and the blocks down to the level dealt
// out become `full_width` wide. Returns how much shorter the block's
// content became.
int SpreadIntoColumns(litehtml::element& block, const Columns& columns, int full_width);

}  // namespace vellis::native
