// The font of an element's text, as browsers choose it. litehtml makes an
// element's font from its font-family value and a size in whole pixels
// (create_font(int)); browsers keep sizes fractional (an h3 is 18.72
// pixels, 0.9em of 16 is 14.4, and text is as wide as that size makes
// it), and choose faces by the content's language. Before litehtml parses
// an element's styles, the element's size is worked out as browsers work it
// out (from the size keywords, see keyword_font_sizes.h, and the em and
// per-cent factors on them, or the page's lengths), litehtml's whole-pixel
// size is set where its own would differ by a pixel, and the font-family
// value the element takes carries what the font must know beyond it
// (FontFacts): the exact size, where it is not whole, and the language of
// the content (the lang attribute, or the parent's).
#pragma once

#include <utility>

#include <litehtml/litehtml.h>

namespace vellis::native {

class FlowContext;

// `style`: the element's own; its style attribute is read into it first, so
// litehtml's parse_styles runs after it with the attribute set aside
// (StyleAttributeAside).
// Returns the size worked out, or 0 where litehtml's own holds.
double PrepareElementFont(litehtml::element& element, litehtml::style& style, const FlowContext& context,
                          bool is_reparse);

// Keeps the style attribute out of an element's attributes while it lives,
// for litehtml's own parse_styles: that would read the attribute into the
// element's style a second time, after PrepareElementFont, and its
// !important declarations would then replace the font-family and font-size
// set there.
class StyleAttributeAside {
public:
    explicit StyleAttributeAside(litehtml::string_map& attributes)
        : attributes_(attributes), style_(attributes.extract("style")) {}
    ~StyleAttributeAside() {
        if (style_) attributes_.insert(std::move(style_));
    }
    StyleAttributeAside(const StyleAttributeAside&) = delete;
    StyleAttributeAside& operator=(const StyleAttributeAside&) = delete;

private:
    litehtml::string_map& attributes_;
    litehtml::string_map::node_type style_;
};

// Kept by the elements that call PrepareElementFont, for ExactFontSize:
// the size, without walking the element's ancestors again for it.
class PreparedFont {
public:
    double PreparedFontSize() const { return prepared_font_size_; }

protected:
    double prepared_font_size_ = 0;
};

}  // namespace vellis::native
