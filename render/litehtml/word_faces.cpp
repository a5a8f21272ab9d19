#include "render/litehtml/word_faces.h"

#include <litehtml/el_text.h>
#include <litehtml/html_tag.h>

#include <cmath>
#include <string>
#include <string_view>
#include <vector>

namespace vellis::native {
namespace {

// A word measured, drawn and lined up in a font of its own. Its box is
// its element's font's, as a browser's inline box is the primary face's
// whatever faces draw the text; the line makes room for the other face
// (see line_fitting.h).
class FacedWord final : public litehtml::el_text {
public:
    FacedWord(const std::string& text, const std::shared_ptr<litehtml::document>& document,
              litehtml::uint_ptr font, const FontMetrics& metrics, int width)
        : litehtml::el_text(text.c_str(), document), font_(font), width_(width) {
        face_.ascent = metrics.ascent;
        face_.descent = metrics.descent;
        face_.height = metrics.height;
        face_.x_height = metrics.x_height;
    }

    void parse_styles(bool is_reparse) override {
        litehtml::el_text::parse_styles(is_reparse);
        const litehtml::element::ptr parent = this->parent();
        if (parent) parent->get_font(&box_);
        litehtml::css_length line_height;
        line_height.fromString(get_style_property("line-height", true, "normal"), "normal");
        normal_line_height_ = line_height.is_predefined();
        m_size.width = m_use_transformed ? get_document()->container()->text_width(Shown(), font_) : width_;
        m_size.height = box_.height;
    }

    litehtml::uint_ptr get_font(litehtml::font_metrics* fm) override {
        if (fm != nullptr) *fm = box_;
        return font_;
    }

    int line_height() const override {
        const int inherited = litehtml::el_text::line_height();
        return normal_line_height_ ? std::max(inherited, face_.height) : inherited;
    }

    void draw(litehtml::uint_ptr hdc, int x, int y, const litehtml::position* clip) override {
        litehtml::position pos = m_pos;
        pos.x += x;
        pos.y += y;
        const litehtml::element::ptr parent = this->parent();
        if (!parent || !pos.does_intersect(clip)) return;
        // The container draws the text on the baseline its font's descent
        // above the bottom of the box it is given.
        const int baseline = pos.y + box_.ascent;
        pos.y = baseline - face_.ascent;
        pos.height = face_.height;
        const std::shared_ptr<litehtml::document> document = get_document();
        const litehtml::web_color color = parent->get_color("color", true, document->get_def_color());
        document->container()->draw_text(hdc, Shown(), font_, color, pos);
    }

private:
    const char* Shown() const { return m_use_transformed ? m_transformed_text.c_str() : m_text.c_str(); }

    litehtml::uint_ptr font_;
    int width_;
    litehtml::font_metrics face_;  // the font's, reaching as far as each face it draws with
    litehtml::font_metrics box_;   // the element's font's
    bool normal_line_height_ = true;
};

// litehtml offers no way to put one child in place of another.
class ChildList : public litehtml::html_tag {
public:
    static litehtml::elements_vector& Of(litehtml::html_tag& tag) { return tag.*(&ChildList::m_children); }
};

bool IsText(const litehtml::element& element) {
    return element.get_display() == litehtml::display_inline_text && !element.is_break();
}

// Replaces the words of the run of text children [start, end). Their
// widths are rounded with the fraction carried from one to the next, as
// the page's words were measured: Japanese text is a word per character,
// and 14.4 pixel characters each rounded to 14 made its lines hold a
// character or two more than a browser's.
void GiveRunItsFaces(litehtml::html_tag& parent, std::size_t start, std::size_t end, TextRenderer& text) {
    litehtml::elements_vector& children = ChildList::Of(parent);
    std::vector<std::string> texts(end - start);
    std::vector<std::string_view> pieces(end - start);
    for (std::size_t i = start; i < end; ++i) {
        children[i]->get_text(texts[i - start]);
        pieces[i - start] = texts[i - start];
    }
    const litehtml::uint_ptr font = parent.get_font();
    const std::vector<TextRenderer::FontHandle> fonts = text.FontsOfPieces(font, pieces);
    double carry = 0;
    for (std::size_t i = start; i < end; ++i) {
        const TextRenderer::FontHandle own = fonts[i - start];
        const FontMetrics* metrics = text.MetricsOf(own);
        if (own == font || metrics == nullptr || children[i]->is_white_space()) continue;
        const double exact = text.ExactTextWidth(texts[i - start], own);
        const int width = static_cast<int>(std::floor(exact + carry + 0.5));
        carry += exact - width;
        auto word = std::make_shared<FacedWord>(texts[i - start], parent.get_document(), own, *metrics, width);
        word->parent(children[i]->parent());
        children[i]->parent(nullptr);
        children[i] = word;
        word->parse_styles(false);
    }
}

void GiveChildrenTheirFaces(const litehtml::element::ptr& element, TextRenderer& text) {
    auto* parent = dynamic_cast<litehtml::html_tag*>(element.get());
    if (parent == nullptr) return;
    const std::size_t count = parent->get_children_count();
    for (std::size_t i = 0; i < count;) {
        const litehtml::element::ptr child = parent->get_child(static_cast<int>(i));
        if (!IsText(*child)) {
            GiveChildrenTheirFaces(child, text);
            ++i;
            continue;
        }
        std::size_t end = i + 1;
        while (end < count && IsText(*parent->get_child(static_cast<int>(end)))) ++end;
        GiveRunItsFaces(*parent, i, end, text);
        i = end;
    }
}

}  // namespace

void GiveWordsTheirFaces(const litehtml::element::ptr& root, TextRenderer& text) {
    if (root) GiveChildrenTheirFaces(root, text);
}

}  // namespace vellis::native
