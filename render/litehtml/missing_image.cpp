/*
 * Decides once, when an img is first styled, whether it is a picture or one of three substitutes,
 * and lets that choice steer layout and drawing. parse_styles sets kind_; the sizing, line height,
 * rendering and drawing overrides then go to el_image for a picture and to html_tag for the rest.
 * Alternative text becomes real child elements, an icon followed by words and spaces, which
 * html_tag lays out like other inline content. A box has no children and paints its frame and icon
 * itself in draw.
 */
#include "render/litehtml/missing_image.h"

#include <cairo.h>

#include <litehtml/el_space.h>
#include <litehtml/el_text.h>

#include "base/text_helpers.h"
#include "render/litehtml/broken_image_icon.h"
#include "render/litehtml/cairo_owners.h"

namespace vellis::native {
namespace {

constexpr int kFrameWidth = 1;
constexpr double kFrameGrey = 192.0 / 255;

// The drawing handle passed through litehtml must be a cairo context.
cairo_t* ContextOf(litehtml::uint_ptr hdc) { return reinterpret_cast<cairo_t*>(hdc); }

}  // namespace

PageImage::PageImage(const std::shared_ptr<litehtml::document>& document,
                     std::function<bool(const std::string&)> loads)
    : litehtml::el_image(document), loads_(std::move(loads)) {}

void PageImage::AddAltText(const std::string& alt) {
    const std::shared_ptr<litehtml::document> document = get_document();
    appendChild(std::make_shared<BrokenImageIconElement>(document));
    // Word by word, as litehtml splits text.
    std::size_t at = 0;
    // Each pass takes a run of white space or a run of other characters. A run of white space
    // becomes one space, so "a", two spaces and "dog" give three elements.
    while (at < alt.size()) {
        std::size_t end = at;
        const bool space = IsAsciiSpace(alt[at]);
        while (end < alt.size() && IsAsciiSpace(alt[end]) == space) ++end;
        if (space) {
            appendChild(std::make_shared<litehtml::el_space>(" ", document));
        } else {
            appendChild(std::make_shared<litehtml::el_text>(alt.substr(at, end - at).c_str(), document));
        }
        at = end;
    }
}

void PageImage::parse_styles(bool is_reparse) {
    // A reparse keeps kind_, or the alternative text would be appended a second time.
    if (!is_reparse) {
        const char* src = get_attr("src");
        const char* alt = get_attr("alt");
        // A missing or empty src, or an empty loads_, counts as a picture that cannot be shown.
        if (src != nullptr && *src != '\0' && loads_ && loads_(src)) {
            kind_ = Kind::Picture;
        } else if (alt == nullptr) {
            kind_ = Kind::Box;
        } else if (Trimmed(alt).empty()) {
            kind_ = Kind::Nothing;
        } else {
            kind_ = Kind::AltText;
            // Added before the base call below, which styles the children along with this element.
            AddAltText(alt);
        }
    }
    litehtml::el_image::parse_styles(is_reparse);
    switch (kind_) {
        case Kind::Picture:
            break;
        case Kind::AltText:
            // Text, unless the page lays the image out as a block.
            if (m_display == litehtml::display_inline_block) m_display = litehtml::display_inline;
            break;
        case Kind::Box:
        case Kind::Nothing:
            // Read after the base call, which sets the lengths from the styles. One given
            // dimension is enough to count as sized; the other then stays auto.
            sized_ = !m_css_width.is_predefined() || !m_css_height.is_predefined();
            if (!sized_) {
                const float side = kind_ == Kind::Box ? static_cast<float>(kBrokenImageIconSize) : 0.0f;
                m_css_width.set_value(side, litehtml::css_units_px);
                m_css_height.set_value(side, litehtml::css_units_px);
            }
            break;
    }
}

// False for the substitutes, so that litehtml does not treat them as pictures with a size of their
// own.
bool PageImage::is_replaced() const { return kind_ == Kind::Picture; }

int PageImage::line_height() const {
    return kind_ == Kind::Picture ? litehtml::el_image::line_height() : litehtml::html_tag::line_height();
}

int PageImage::render(int x, int y, int max_width, bool second_pass) {
    if (kind_ == Kind::Picture) return litehtml::el_image::render(x, y, max_width, second_pass);
    return litehtml::html_tag::render(x, y, max_width, second_pass);
}

void PageImage::get_content_size(litehtml::size& size, int max_width) {
    if (kind_ == Kind::Picture) {
        litehtml::el_image::get_content_size(size, max_width);
    } else {
        litehtml::html_tag::get_content_size(size, max_width);
    }
}

void PageImage::draw(litehtml::uint_ptr hdc, int x, int y, const litehtml::position* clip) {
    if (kind_ == Kind::Picture) {
        litehtml::el_image::draw(hdc, x, y, clip);
        return;
    }
    litehtml::html_tag::draw(hdc, x, y, clip);
    if (kind_ != Kind::Box || m_pos.width <= 0 || m_pos.height <= 0) return;
    cairo_t* cr = ContextOf(hdc);
    CairoSavedState saved(cr);
    const double left = x + m_pos.x;
    const double top = y + m_pos.y;
    cairo_rectangle(cr, left, top, m_pos.width, m_pos.height);
    // Keeps the frame and icon inside the box; the state is saved first because a cairo clip lasts
    // until a restore.
    cairo_clip(cr);
    int inset = 0;
    if (sized_) {
        // Half a pixel in, a 1px line covers whole pixels: a 50px box is stroked from 0.5 to 49.5.
        cairo_rectangle(cr, left + 0.5, top + 0.5, m_pos.width - 1, m_pos.height - 1);
        cairo_set_source_rgb(cr, kFrameGrey, kFrameGrey, kFrameGrey);
        cairo_set_line_width(cr, kFrameWidth);
        cairo_stroke(cr);
        inset = 2 * kFrameWidth;
    }
    // With a 16px icon a framed box needs 16 + 2 * 2 = 20 pixels each way; a smaller one shows the
    // frame alone.
    if (m_pos.width >= kBrokenImageIconSize + 2 * inset && m_pos.height >= kBrokenImageIconSize + 2 * inset) {
        PaintBrokenImageIcon(cr, left + inset, top + inset);
    }
}

BrokenImageIconElement::BrokenImageIconElement(const std::shared_ptr<litehtml::document>& document)
    : litehtml::html_tag(document) {
    // The style attribute gives the icon its fixed size and placement.
    set_tagName("img");
    set_attr("style", "display: inline-block; width: 16px; height: 16px; vertical-align: top; margin: 0;"
                      " padding: 0; border: none");
}

void BrokenImageIconElement::draw(litehtml::uint_ptr hdc, int x, int y, const litehtml::position* clip) {
    litehtml::html_tag::draw(hdc, x, y, clip);
    PaintBrokenImageIcon(ContextOf(hdc), x + m_pos.x, y + m_pos.y);
}

}  // namespace vellis::native
