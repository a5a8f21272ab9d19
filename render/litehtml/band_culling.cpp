#include "render/litehtml/band_culling.h"

#include <algorithm>
#include <limits>

namespace vellis::native {
namespace {

constexpr int64_t kUnbounded = std::numeric_limits<int32_t>::max() * int64_t{4};

// Saturating keeps the tests of HideIn as they were: no band lies beyond
// the range.
int32_t Held(int64_t y) {
    return static_cast<int32_t>(
        std::clamp<int64_t>(y, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()));
}

}  // namespace

BandCulling::BandCulling(const litehtml::element::ptr& root) {
    if (!root) return;
    nodes_.push_back(Node{});
    Fill(0, *root, 0);
    // It grew by doubling, to up to twice what it keeps.
    nodes_.shrink_to_fit();
}

BandCulling::Extent BandCulling::Fill(uint32_t index, litehtml::element& element, int64_t origin_y) {
    // litehtml draws each element at its parent's content origin plus its own
    // position, and its children at its own content origin.
    const int64_t own_origin = origin_y + element.get_position().y;
    int64_t top = origin_y + element.top();
    int64_t bottom = origin_y + element.bottom();
    // A fixed element is drawn relative to the window, wherever its parent is.
    if (element.get_element_position() == litehtml::element_position_fixed) {
        top = -kUnbounded;
        bottom = kUnbounded;
    }

    Extent boxes{top, bottom};

    const std::size_t count = element.get_children_count();
    const auto first = static_cast<uint32_t>(nodes_.size());
    nodes_.resize(nodes_.size() + count);
    for (std::size_t i = 0; i < count; ++i) {
        const litehtml::element::ptr child = element.get_child(static_cast<int>(i));
        const uint32_t child_index = first + static_cast<uint32_t>(i);
        if (!child) {
            nodes_[child_index].top = Held(-kUnbounded);  // never hidden: there is nothing to hide
            nodes_[child_index].bottom = Held(kUnbounded);
            continue;
        }
        const Extent child_boxes = Fill(child_index, *child, own_origin);
        boxes.top = std::min(boxes.top, child_boxes.top);
        boxes.bottom = std::max(boxes.bottom, child_boxes.bottom);
        top = std::min<int64_t>(top, nodes_[child_index].top);
        bottom = std::max<int64_t>(bottom, nodes_[child_index].bottom);
    }

    Node& node = nodes_[index];
    node.element = &element;
    node.top = Held(top - kInkAllowance);
    node.bottom = Held(bottom + kInkAllowance);
    node.first_child = first;
    node.child_count = static_cast<uint32_t>(count);
    // Tables draw their cells through their grid, which does not look at the
    // skip flag: a table is hidden whole or not at all.
    const litehtml::style_display display = element.get_display();
    node.descend = display != litehtml::display_table && display != litehtml::display_inline_table;
    // Most elements of a page are words in short paragraphs and list items;
    // a subtree that is never hidden in parts takes no nodes below its own.
    if (!node.descend || boxes.bottom - boxes.top <= kDrawnWhole) {
        nodes_.resize(first);
        node.first_child = 0;
        node.child_count = 0;
    }
    return boxes;
}

BandCulling::Hidden::~Hidden() {
    for (litehtml::element* element : elements_) element->skip(false);
}

BandCulling::Hidden BandCulling::HideOutside(int top, int bottom) const {
    Hidden hidden;
    if (!nodes_.empty()) HideIn(0, top, bottom, hidden);
    return hidden;
}

void BandCulling::HideIn(uint32_t index, int64_t top, int64_t bottom, Hidden& hidden) const {
    const Node& node = nodes_[index];
    for (uint32_t i = node.first_child; i < node.first_child + node.child_count; ++i) {
        const Node& child = nodes_[i];
        if (child.element == nullptr) continue;
        if (child.bottom <= top || child.top >= bottom) {
            // Already skipped (collapsed white space) stays as it is.
            if (!child.element->skip()) {
                child.element->skip(true);
                hidden.elements_.push_back(child.element);
            }
        } else if (child.descend && (child.top < top || child.bottom > bottom)) {
            HideIn(i, top, bottom, hidden);
        }
    }
}

}  // namespace vellis::native
