/*
 * Parses the styles of the page's root and body and folds the body's margins into those of its
 * outer children. Each style pass prepares the element's font, runs litehtml's own parse while two
 * scoped guards live, and only then resets the overflow. The body's top margin is folded when
 * outlines are calculated, its bottom margin after rendering.
 */
#include "render/litehtml/viewport_elements.h"

#include "render/litehtml/element_fonts.h"

namespace vellis::native {

// The base is initialized before flow_, so flow is still unmoved when its rule declarations are
// read; it must not be null.
ViewportRoot::ViewportRoot(const std::shared_ptr<litehtml::document>& document, std::shared_ptr<const FlowContext> flow)
    : CascadedElement<litehtml::html_tag>(document, flow->rule_declarations()),
      flow_(std::move(flow)) {}

void ViewportRoot::parse_styles(bool is_reparse) {
    prepared_font_size_ = PrepareElementFont(*this, m_style, *flow_, is_reparse);
    {
        const StyleAttributeAside aside(m_attrs);
        const InheritedLookups::Open lookups(inherited_lookups());
        litehtml::html_tag::parse_styles(is_reparse);
    }
    // Has to follow litehtml's parse, which sets m_overflow from the CSS on every pass.
    m_overflow = litehtml::overflow_visible;
}

ViewportBody::ViewportBody(const std::shared_ptr<litehtml::document>& document, std::string declarations,
                           std::shared_ptr<const FlowContext> flow)
    : CascadedElement<litehtml::el_body>(document, flow->rule_declarations()),
      declarations_(std::move(declarations)),
      flow_(std::move(flow)) {}

void ViewportBody::parse_attributes() {
    if (const char* background = get_attr("bgcolor")) {
        m_style.add_property("background-color", background, nullptr, false, this);
    }
    if (const char* color = get_attr("text")) m_style.add_property("color", color, nullptr, false, this);
    litehtml::el_body::parse_attributes();
}

void ViewportBody::parse_styles(bool is_reparse) {
    if (!declarations_.empty()) {
        // Kept from the first pass only, since the attribute is overwritten below. With
        // "color:red" and "margin:0" every pass yields "color:red;margin:0"; reading the attribute
        // again would append the declarations once more each time.
        if (!own_style_) {
            const char* style = get_attr("style");
            own_style_ = style != nullptr ? style : "";
        }
        set_attr("style", (*own_style_ + ";" + declarations_).c_str());
    }
    prepared_font_size_ = PrepareElementFont(*this, m_style, *flow_, is_reparse);
    {
        const StyleAttributeAside aside(m_attrs);
        const InheritedLookups::Open lookups(inherited_lookups());
        litehtml::el_body::parse_styles(is_reparse);
    }
    m_overflow = litehtml::overflow_visible;
}

void ViewportBody::calc_outlines(int parent_width) {
    litehtml::el_body::calc_outlines(parent_width);
    if (flow_) FoldFirstChildrenTopMargin(*this, m_margins, *flow_, parent_width);
}

int ViewportBody::render(int x, int y, int max_width, bool second_pass) {
    const int width = litehtml::el_body::render(x, y, max_width, second_pass);
    CollapseLastChildBottomMargin(*this, m_pos, m_margins);
    return width;
}

}  // namespace vellis::native
