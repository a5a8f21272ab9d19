// The laid-out boxes of the elements of a page that carry an id attribute,
// in page pixels: what layout tests and the fidelity tools compare with the
// boxes a browser gives the same elements.
#pragma once

#include <string>
#include <vector>

#include <litehtml/litehtml.h>

namespace vellis::native {

struct MarkedBox {
    std::string id;
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
};

// In document order. A block-level element's box is its border box; an
// inline element's is the union of the boxes of the text and inline blocks
// inside it. Elements that are not drawn (display: none, or inside such an
// element) are left out.
std::vector<MarkedBox> MarkedBoxes(const litehtml::element::ptr& root);

}  // namespace vellis::native
