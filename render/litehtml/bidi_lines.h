// Lines of right-to-left and mixed text in the order the Unicode bidirectional
// algorithm gives. litehtml 0.6 lays every line out left to right in the
// text's logical order, one item (word, space, image, inline block) after the
// other, and pango shapes each word on its own. After each layout, the items
// of a paragraph (the inline content of one block, between block children)
// get their embedding levels from fribidi over the paragraph's whole text,
// and each line's items are moved into visual order within the room the line
// already takes. Items keep their own widths, so alignment and line breaks
// stay litehtml's.
#pragma once

#include <string_view>

#include <litehtml/litehtml.h>

namespace vellis::native {

// False when the text has no right-to-left character and never says "rtl":
// such a page needs no reordering.
bool MayHoldRightToLeftText(std::string_view utf8);

// Reorders the laid-out lines of every block under `root` whose paragraph is
// right-to-left or holds right-to-left text.
void ReorderBidiLines(const litehtml::element::ptr& root);

}  // namespace vellis::native
