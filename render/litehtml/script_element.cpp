/*
 * Shifts the baseline of sub and super elements in two forms: get_base_line in whole pixels for
 * litehtml's line layout, BaselineShift in fractions with up as positive. Both use the parent's
 * font size, or the element's own where it has no parent, and shift nothing unless the display is
 * inline-block. parse_styles has to run first, since it sets the display and font they read.
 */
#include "render/litehtml/script_element.h"

#include <utility>

#include "render/litehtml/flow_block.h"

namespace vellis::native {

ScriptElement::ScriptElement(const std::shared_ptr<litehtml::document>& document,
                             std::shared_ptr<const FlowContext> context)
    : litehtml::html_tag(document), context_(std::move(context)) {}

void ScriptElement::parse_styles(bool is_reparse) {
    prepared_font_size_ = PrepareElementFont(*this, m_style, *context_, is_reparse);
    {
        const StyleAttributeAside aside(m_attrs);
        litehtml::html_tag::parse_styles(is_reparse);
    }
    // Comes last because the display and the font metrics are settled by the calls above.
    if (get_display() == litehtml::display_inline_block) m_line_height = m_font_metrics.height;
}

int ScriptElement::get_base_line() {
    const int baseline = litehtml::html_tag::get_base_line();
    if (get_display() != litehtml::display_inline_block) return baseline;
    const litehtml::element::ptr container = parent();
    const int parent_size = container ? container->get_font_size() : get_font_size();
    // The line box places an inline block's bottom this far below the
    // line's baseline.
    switch (get_vertical_align()) {
        // A larger value lowers the text. With a parent size of 16, integer division gives 4 more
        // for sub and 6 less for super; BaselineShift gives -4.2 and about 6.33.
        case litehtml::va_sub:
            return baseline + parent_size / 5 + 1;
        case litehtml::va_super:
            return baseline - (parent_size / 3 + 1);
        default:
            return baseline;
    }
}

double ScriptElement::BaselineShift() const {
    if (get_display() != litehtml::display_inline_block) return 0;
    const litehtml::element::ptr container = parent();
    const double parent_size = container ? ExactFontSize(*container) : ExactFontSize(*this);
    switch (get_vertical_align()) {
        case litehtml::va_sub:
            return -(parent_size / 5 + 1);
        case litehtml::va_super:
            return parent_size / 3 + 1;
        default:
            return 0;
    }
}

}  // namespace vellis::native
