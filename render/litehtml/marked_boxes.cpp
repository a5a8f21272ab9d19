/*
 * Walks a laid-out element tree and records a box in page pixels for each element with an id.
 * Collect visits a parent before its children and hands block-level elements to BorderBox, while
 * inline elements, which may be split over several lines, go through AddInlineContent and an
 * Extent. Placements are read here, not computed, so the page must be laid out before MarkedBoxes
 * is called.
 */
#include "render/litehtml/marked_boxes.h"

#include <algorithm>
#include <climits>

namespace vellis::native {
namespace {

struct Extent {
    // Reversed limits, so that the first box added sets all four edges.
    int left = INT_MAX, top = INT_MAX, right = INT_MIN, bottom = INT_MIN;

    void Add(const litehtml::position& box) {
        left = std::min(left, box.left());
        top = std::min(top, box.top());
        right = std::max(right, box.right());
        bottom = std::max(bottom, box.bottom());
    }
    // A box of zero width gives left == right and still counts as content.
    bool Empty() const { return left > right; }
};

litehtml::position BorderBox(const litehtml::element& element) {
    litehtml::position box = element.get_placement();
    box.x -= element.padding_left() + element.border_left();
    box.y -= element.padding_top() + element.border_top();
    box.width += element.padding_left() + element.padding_right() + element.border_left() + element.border_right();
    box.height += element.padding_top() + element.padding_bottom() + element.border_top() + element.border_bottom();
    return box;
}

// The text runs and inline blocks inside an inline element, each placed
// where the line box put it.
void AddInlineContent(const litehtml::element& element, Extent& extent) {
    for (std::size_t i = 0; i < element.get_children_count(); ++i) {
        const litehtml::element::ptr child = element.get_child(static_cast<int>(i));
        if (!child || child->skip() || child->get_display() == litehtml::display_none) continue;
        if (child->get_display() == litehtml::display_inline) {
            AddInlineContent(*child, extent);
        } else if (child->get_display() == litehtml::display_inline_text) {
            // White space is left out, or a space at the end of a line would widen the box.
            if (!child->is_white_space()) extent.Add(child->get_placement());
        } else {
            extent.Add(BorderBox(*child));
        }
    }
}

void Collect(const litehtml::element::ptr& element, std::vector<MarkedBox>& out) {
    if (!element || element->get_display() == litehtml::display_none) return;
    // Recording the element before its children keeps document order; duplicate ids each get an
    // entry.
    if (const char* id = element->get_attr("id")) {
        MarkedBox marked;
        marked.id = id;
        litehtml::position box;
        if (element->get_display() == litehtml::display_inline) {
            Extent extent;
            AddInlineContent(*element, extent);
            // Without content the box keeps its zeros and the element is still listed. Runs
            // spanning x 10 to 40 and 50 to 90 give x 10 and width 80.
            if (!extent.Empty()) {
                box = litehtml::position(extent.left, extent.top, extent.right - extent.left,
                                         extent.bottom - extent.top);
            }
        } else {
            box = BorderBox(*element);
        }
        marked.x = box.x;
        marked.y = box.y;
        marked.width = box.width;
        marked.height = box.height;
        out.push_back(std::move(marked));
    }
    for (std::size_t i = 0; i < element->get_children_count(); ++i) {
        Collect(element->get_child(static_cast<int>(i)), out);
    }
}

}  // namespace

std::vector<MarkedBox> MarkedBoxes(const litehtml::element::ptr& root) {
    std::vector<MarkedBox> boxes;
    Collect(root, boxes);
    return boxes;
}

}  // namespace vellis::native
