/*
 * Gives a br the height of a line when its styles are parsed, if the siblings before it show that
 * its line is still empty.
 */
#include "render/litehtml/line_break.h"

#include "render/litehtml/flow_block.h"

namespace vellis::native {

LineBreak::LineBreak(const std::shared_ptr<litehtml::document>& document) : litehtml::el_break(document) {}

bool LineBreak::EndsAnEmptyLine() const {
    const litehtml::element::ptr container = parent();
    if (!container) return false;
    const litehtml::element* previous = nullptr;
    for (std::size_t i = 0; i < container->get_children_count(); ++i) {
        const litehtml::element::ptr child = container->get_child(static_cast<int>(i));
        if (child.get() == this) break;
        if (!child->is_white_space()) previous = child.get();
    }
    // First in its parent: only a block starts a line there, since text may stand before an inline
    // parent.
    if (previous == nullptr) return IsBlockLevel(container->get_display());
    return previous->is_break() || IsBlockLevel(previous->get_display());
}

void LineBreak::parse_styles(bool is_reparse) {
    // The base class goes first, as it sets the height from the styles and would overwrite this
    // one.
    litehtml::el_break::parse_styles(is_reparse);
    if (EndsAnEmptyLine()) m_css_height.set_value(static_cast<float>(line_height()), litehtml::css_units_px);
}

}  // namespace vellis::native
