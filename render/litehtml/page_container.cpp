/*
 * Answers litehtml's callbacks for one page: makes fonts, measures and splits words, resolves
 * pictures and style sheets against a base, and draws with cairo. What the callbacks do depends on
 * state set between the passes: BeginParsing resets the style flags, the list of inline SVG and
 * the rounding of word widths, and BeginDrawing sets the page area and empties the clips. Most
 * drawing callbacks save the cairo state, apply the clip stack and then paint. Backgrounds whose
 * image is a marker go to PaintEffects instead, which keeps its own cairo groups open from one
 * call to the next.
 */
#include "render/litehtml/page_container.h"

#include <glib.h>

#include <cmath>
#include <cstring>

#include "platform/whole_file.h"

#include "render/litehtml/background_painter.h"
#include "render/litehtml/bidi_lines.h"
#include "render/litehtml/border_painter.h"
#include "render/litehtml/cairo_owners.h"
#include "render/litehtml/document_text.h"
#include "render/litehtml/drawing_colour.h"
#include "render/litehtml/effect_painter.h"
#include "render/litehtml/engine_warm_up.h"
#include "render/litehtml/flex_fallback.h"
#include "render/litehtml/gobject_owners.h"
#include "render/litehtml/inline_svg.h"
#include "render/litehtml/marker_geometry.h"
#include "render/litehtml/resource_location.h"
#include "render/litehtml/viewport_lengths.h"
#include "render/litehtml/word_breaks.h"

namespace vellis::native {
namespace {

constexpr int kDefaultFontSize = 16;
constexpr const char* kDefaultFontFamily = kStandardFamily;
// Serves both the conversion of points and the resolution that media queries see, so the two
// agree.
constexpr int kScreenDpi = 96;
constexpr std::size_t kMaxStyleSheetBytes = 8u << 20;

cairo_t* ContextOf(litehtml::uint_ptr hdc) { return reinterpret_cast<cairo_t*>(hdc); }

// Replaces the text by the result of a GLib case function (which allocates).
template <typename CaseFunction>
void ReplaceWithCase(litehtml::tstring& text, CaseFunction change) {
    // The result may differ in length from the input ("ß" in upper case is "SS"), so it replaces
    // the text and is not written over it. GlibMemory owns the buffer that GLib allocated.
    const GlibMemory changed(change(text.c_str(), static_cast<gssize>(text.size())));
    if (!changed) return;
    text = static_cast<const char*>(changed.get());
}

}  // namespace

// Sets a mode at once so that elements_.flow exists before BeginLayout or EndLayout dereferences
// it. The callbacks stored here and in SetDocumentMode capture `this`, so the container must stay
// at one address for as long as they may be called; the renderer and the image store are held by
// reference and must outlive it.
PageContainer::PageContainer(TextRenderer& text, ImageStore& images) : text_(text), images_(images) {
    SetDocumentMode(DocumentMode::Standards);
    elements_.image_loads = [this](const std::string& src) { return FindImage(src.c_str(), nullptr) != nullptr; };
}

void PageContainer::SetDocumentMode(DocumentMode mode) {
    elements_.flow = std::make_shared<FlowContext>(mode, [this](litehtml::uint_ptr font) -> std::optional<LineFont> {
        const FontMetrics* metrics = text_.MetricsOf(font);
        // An unknown font gives no LineFont at all, which the flow context can tell from a font
        // whose metrics are zero.
        if (metrics == nullptr) return std::nullopt;
        return LineFont{metrics->ascent, metrics->descent, metrics->text_ascent, metrics->text_descent,
                        metrics->exact_x_height};
    }, [this](const std::string& text, litehtml::uint_ptr font) { return text_.MeasuredTextWidth(text, font); });
}

// The deadline can throw out of the middle of a drawing, between a set_clip and its del_clip.
// Emptying the stack keeps such a leftover clip from cutting the next drawing.
void PageContainer::BeginDrawing(const litehtml::position& page) {
    page_ = page;
    clips_.Clear();
}

litehtml::uint_ptr PageContainer::create_font(const litehtml::tchar_t* face_name, int size, int weight,
                                              litehtml::font_style italic, unsigned int decoration,
                                              litehtml::font_metrics* fm) {
    FontRequest request;
    request.css_families = face_name != nullptr ? face_name : kDefaultFontFamily;
    request.size_px = size > 0 ? size : kDefaultFontSize;
    // The family string carries more than names: a language and a fractional size are read from it
    // too. With a size of 13 and a carried 13.33 the difference is 0.33 and the fraction is used;
    // with a size of 20 it is 6.67, and 20 stands.
    const FontFacts facts = FactsOf(request.css_families);
    request.language = facts.language;
    // The fractional size stands for litehtml's whole one, not for another
    // size (an element that sets its own without carrying it).
    if (facts.size_px > 0 && std::abs(facts.size_px - request.size_px) < 1) request.exact_size_px = facts.size_px;
    request.weight = weight;
    request.italic = italic == litehtml::fontStyleItalic;
    // The decorations are bits of one value, so a font can have several lines at once.
    request.underline = (decoration & litehtml::font_decoration_underline) != 0;
    request.line_through = (decoration & litehtml::font_decoration_linethrough) != 0;
    request.overline = (decoration & litehtml::font_decoration_overline) != 0;
    FontMetrics metrics;
    NoteFontAskedFor();
    const TextRenderer::FontHandle font = text_.CreateFont(request, &metrics);
    if (fm != nullptr) {
        fm->ascent = metrics.ascent;
        fm->descent = metrics.descent;
        fm->height = metrics.height;
        fm->x_height = metrics.x_height;
        // Spaces carry decorations, and italic text overhangs them.
        fm->draw_spaces = request.italic || decoration != litehtml::font_decoration_none;
    }
    return font;
}

void PageContainer::delete_font(litehtml::uint_ptr font) { text_.DeleteFont(font); }

int PageContainer::text_width(const litehtml::tchar_t* text, litehtml::uint_ptr font) {
    deadline_.Check();
    if (text == nullptr) return 0;
    // Outside a parse the words come in no set order, so a fraction carried from one to the next
    // would mean nothing; each is then measured alone.
    if (!measuring_words_) return text_.TextWidth(text, font);
    const double exact = text_.ExactTextWidth(text, font);
    // Two words of 10.4 pixels: the first gives floor(10.4 + 0 + 0.5) = 10 and carries 0.4, the
    // second floor(10.4 + 0.4 + 0.5) = 11 and carries -0.2, together 21 for an exact 20.8. The
    // carry stays within half a pixel either way, so the error does not grow along a line.
    const int width = static_cast<int>(std::floor(exact + width_carry_ + 0.5));
    width_carry_ += exact - width;
    return width;
}

void PageContainer::draw_text(litehtml::uint_ptr hdc, const litehtml::tchar_t* text, litehtml::uint_ptr font,
                              litehtml::web_color color, const litehtml::position& pos) {
    deadline_.Check();
    const FontMetrics* metrics = text_.MetricsOf(font);
    if (text == nullptr || metrics == nullptr) return;
    // Cuts and effects are both looked up by the string litehtml passes in, so PaintEffects has to
    // record them under that same string. The replacement text in `drawn` must not be used for the
    // lookup.
    const TextCut* cut = effects_.CutOf(text);
    if (cut != nullptr && cut->hidden) return;
    const std::string drawn = cut != nullptr ? cut->text : std::string(text);
    const TextEffects* effects = effects_.ForText(text);
    cairo_t* cr = ContextOf(hdc);
    CairoSavedState saved(cr);
    clips_.Apply(cr);
    // The box ends where the font's descent ends: a bottom of 120 with a descent of 4 puts the
    // baseline at 116.
    const int baseline = pos.bottom() - metrics->descent;
    DrawingColour shown = DrawingColourOf(color);
    if (effects != nullptr) {
        // Inline elements are faded piece by piece and not as a group, so the opacity goes into
        // the colour's alpha here and into that of each shadow below: 0.8 at an opacity of 0.5
        // becomes 0.4.
        shown.alpha *= effects->opacity;
        // Measured from the text as drawn, so that the shadow of a shortened word has the width of
        // the shortened word with its ellipsis.
        const Box bounds{static_cast<double>(pos.x), static_cast<double>(pos.y),
                         static_cast<double>(text_.TextWidth(drawn, font)), static_cast<double>(pos.height)};
        // The first shadow is on top.
        for (auto shadow = effects->shadows.rbegin(); shadow != effects->shadows.rend(); ++shadow) {
            DrawingColour colour = shadow->colour;
            colour.alpha *= effects->opacity;
            // The box moves by the exact offset, the glyphs by the offset rounded to whole pixels
            // (1.5 becomes 2, -1.5 becomes -2).
            const Box moved{bounds.x + shadow->x, bounds.y + shadow->y, bounds.width, bounds.height};
            PaintBlurred(cr, moved, shadow->blur, colour, [&](cairo_t* target) {
                text_.AddTextPath(target, drawn, font, pos.x + static_cast<int>(std::lround(shadow->x)),
                                  baseline + static_cast<int>(std::lround(shadow->y)));
            });
        }
    }
    // Comes after the shadows, which must lie beneath the letters.
    text_.DrawText(cr, drawn, font, shown, pos.x, baseline);
}

int PageContainer::pt_to_px(int pt) const {
    // 12 pt is 12 * 96 / 72 = 16 px; 10 pt is 13.33 and rounds to 13.
    return static_cast<int>(std::lround(static_cast<double>(pt) * kScreenDpi / 72.0));
}

int PageContainer::get_default_font_size() const { return kDefaultFontSize; }

const litehtml::tchar_t* PageContainer::get_default_font_name() const { return kDefaultFontFamily; }

// import_css only ever raises the four flags, so they have to be lowered here, or a page would
// seem to use what an earlier one imported. The carry starts at 0 so that a page's widths do not
// depend on the page parsed before it.
void PageContainer::BeginParsing(std::vector<std::string> inline_svg) {
    styles_mention_rtl_ = false;
    styles_mention_effects_ = false;
    styles_mention_viewport_units_ = false;
    styles_mention_flex_or_grid_ = false;
    inline_svg_ = std::move(inline_svg);
    next_inline_svg_ = 0;
    measuring_words_ = true;
    width_carry_ = 0;
}

const LoadedImage* PageContainer::FindImage(const char* src, const char* baseurl) {
    if (src == nullptr || *src == '\0') return nullptr;
    // Asked under the unresolved name, before `src` is treated as a location and joined to a base.
    if (const LoadedImage* inline_svg = images_.FindInlineSvg(src)) return inline_svg;
    // The base handed in, such as that of an imported style sheet, goes before the document's own.
    const std::string base = (baseurl != nullptr && *baseurl != '\0') ? baseurl : base_;
    return images_.Find(LocateResource(src, base));
}

void PageContainer::draw_list_marker(litehtml::uint_ptr hdc, const litehtml::list_marker& marker) {
    cairo_t* cr = ContextOf(hdc);
    CairoSavedState saved(cr);
    clips_.Apply(cr);
    const FontMetrics* font = text_.MetricsOf(marker.font);
    // Only a marker drawn with a known font is moved to the box that browsers give it. A marker
    // with a picture, or one without font metrics, stays in litehtml's box.
    if (font == nullptr || !marker.image.empty()) {
        PaintListMarker(cr, marker, marker.image.empty() ? nullptr : FindImage(marker.image.c_str(), marker.baseurl));
        return;
    }
    litehtml::list_marker placed = marker;
    placed.pos = BrowserMarkerBox(marker, *font);
    PaintListMarker(cr, placed, nullptr);
}

PaintEffects::ImageLookup PageContainer::ImageLookup() {
    return [this](const std::string& src, const std::string& baseurl) { return FindImage(src.c_str(), baseurl.c_str()); };
}

void PageContainer::CutOverflowingLines(const litehtml::element::ptr& root) {
    // Measures through the renderer directly and not through text_width, which may add the carried
    // fraction: the widths compared for a cut must not depend on the words measured before.
    effects_.CutOverflowingLines(root, [this](const std::string& text, litehtml::uint_ptr font) {
        return text_.TextWidth(text, font);
    });
}

void PageContainer::load_image(const litehtml::tchar_t* src, const litehtml::tchar_t* baseurl, bool) {
    // A marker names a record of PaintEffects and not a picture, so there is nothing to look up.
    if (src == nullptr || PaintEffects::IsMarker(src)) return;
    FindImage(src, baseurl);
}

void PageContainer::get_image_size(const litehtml::tchar_t* src, const litehtml::tchar_t* baseurl,
                                   litehtml::size& sz) {
    if (src != nullptr && PaintEffects::IsMarker(src)) {
        // A marker stands in for the element's real background picture, so litehtml is told the
        // size of that picture and can place and repeat it as usual.
        sz = effects_.MarkerImageSize(src, ImageLookup());
        return;
    }
    const LoadedImage* image = FindImage(src, baseurl);
    // A picture that is not found counts as 0 by 0.
    sz.width = image != nullptr ? image->width : 0;
    sz.height = image != nullptr ? image->height : 0;
}

void PageContainer::draw_background(litehtml::uint_ptr hdc, const litehtml::background_paint& bg) {
    cairo_t* cr = ContextOf(hdc);
    if (PaintEffects::IsMarker(bg.image)) {
        // Not within a saved state: the marker may open or close a group.
        effects_.PaintMarker(cr, bg, bg.is_root ? page_ : bg.clip_box, ImageLookup(),
                             [this](cairo_t* target) { clips_.Apply(target); });
        return;
    }
    CairoSavedState saved(cr);
    clips_.Apply(cr);
    const LoadedImage* image = bg.image.empty() ? nullptr : FindImage(bg.image.c_str(), bg.baseurl.c_str());
    // The root's background fills the whole page area and not just the root's box, which ends with
    // the content on a short page.
    PaintBackground(cr, bg, bg.is_root ? page_ : bg.clip_box, image);
}

void PageContainer::draw_borders(litehtml::uint_ptr hdc, const litehtml::borders& borders,
                                 const litehtml::position& draw_pos, bool) {
    cairo_t* cr = ContextOf(hdc);
    CairoSavedState saved(cr);
    clips_.Apply(cr);
    PaintBorders(cr, borders, draw_pos);
}

void PageContainer::set_caption(const litehtml::tchar_t* caption) { caption_ = caption != nullptr ? caption : ""; }

void PageContainer::set_base_url(const litehtml::tchar_t* base_url) {
    if (base_url == nullptr || *base_url == '\0') return;
    // The new base may itself be relative, so it is resolved against the one in force.
    const ResourceLocation location = LocateResource(base_url, base_);
    // A base on another host leaves nothing relative that could be read.
    base_ = location.kind == ResourceLocation::Kind::LocalFile ? location.target : std::string();
    // Puts back a final slash that the resolved path has lost. Without it `img/` would read as a
    // file named `img`, and `a.png` would be looked for beside it and not in it.
    if (!base_.empty() && std::string_view(base_url).back() == '/' && base_.back() != '/') base_ += '/';
}

void PageContainer::link(const std::shared_ptr<litehtml::document>&, const litehtml::element::ptr&) {}

void PageContainer::on_anchor_click(const litehtml::tchar_t*, const litehtml::element::ptr&) {}

void PageContainer::set_cursor(const litehtml::tchar_t*) {}

void PageContainer::transform_text(litehtml::tstring& text, litehtml::text_transform tt) {
    if (text.empty()) return;
    switch (tt) {
        case litehtml::text_transform_uppercase:
            ReplaceWithCase(text, g_utf8_strup);
            break;
        case litehtml::text_transform_lowercase:
            ReplaceWithCase(text, g_utf8_strdown);
            break;
        case litehtml::text_transform_capitalize: {
            // Steps over a whole character, since its UTF-8 form may take several bytes: for "été"
            // the first piece is the two bytes of "é".
            const char* second = g_utf8_next_char(text.c_str());
            litehtml::tstring first(text.c_str(), static_cast<std::size_t>(second - text.c_str()));
            ReplaceWithCase(first, g_utf8_strup);
            // `second` points into `text`. The right side is built in full before the assignment
            // replaces that buffer, and this order must stay.
            text = first + text.substr(static_cast<std::size_t>(second - text.c_str()));
            break;
        }
        default:
            break;
    }
}

// When the sheet is not a local file or cannot be read, `text` and `baseurl` are left as they
// came.
void PageContainer::import_css(litehtml::tstring& text, const litehtml::tstring& url, litehtml::tstring& baseurl) {
    const ResourceLocation location = LocateResource(url, baseurl.empty() ? base_ : baseurl);
    if (location.kind != ResourceLocation::Kind::LocalFile) return;
    const Result<std::string> bytes = platform::ReadWholeFile(location.target.c_str(), kMaxStyleSheetBytes);
    if (!bytes.ok()) return;
    text = DocumentTextAsUtf8(*bytes);
    // From here on the URLs inside the sheet resolve against the sheet's own path, not against the
    // page's.
    baseurl = location.target;
    // The flags add up over all the sheets of a parse: one that mentions a feature is enough, and
    // a later one without it does not take the flag back.
    if (MayHoldRightToLeftText(text)) styles_mention_rtl_ = true;
    if (MayHaveEffects(text)) styles_mention_effects_ = true;
    if (MayUseViewportUnits(text)) styles_mention_viewport_units_ = true;
    if (MayUseFlexOrGrid(text)) styles_mention_flex_or_grid_ = true;
}

void PageContainer::set_clip(const litehtml::position& pos, const litehtml::border_radiuses& bdr_radius,
                             bool valid_x, bool valid_y) {
    clips_.Push(pos, bdr_radius, valid_x, valid_y);
}

void PageContainer::del_clip() { clips_.Pop(); }

void PageContainer::get_client_rect(litehtml::position& client) const {
    // No height: litehtml stretches the root to the client rectangle, and a
    // short page must measure as tall as its content only.
    client = litehtml::position(0, 0, layout_width_, 0);
}

std::shared_ptr<litehtml::element> PageContainer::create_element(const litehtml::tchar_t* tag_name,
                                                                 const litehtml::string_map& attributes,
                                                                 const std::shared_ptr<litehtml::document>& doc) {
    deadline_.Check();
    // Inline SVG takes its markup from the parse's list, in order.
    if (tag_name != nullptr && std::strcmp(tag_name, "svg") == 0) return CreateInlineSvg(doc);
    return CreateCustomElement(tag_name, attributes, doc, elements_);
}

// Returning null leaves litehtml to make an ordinary element for the tag.
std::shared_ptr<litehtml::element> PageContainer::CreateInlineSvg(const std::shared_ptr<litehtml::document>& doc) {
    if (next_inline_svg_ >= inline_svg_.size()) return nullptr;
    // The index moves on for an empty entry too, which keeps the list in step with the elements:
    // with {A, "", B} the third <svg> still gets B.
    std::string& markup = inline_svg_[next_inline_svg_++];
    // An <svg> inside another is part of the outer one's picture.
    if (markup.empty()) return nullptr;
    // Moves the markup out of the list, so each entry serves once; the next parse needs a fresh
    // list through BeginParsing.
    return std::make_shared<InlineSvg>(doc, images_.AddInlineSvg(std::move(markup)));
}

void PageContainer::get_media_features(litehtml::media_features& media) const {
    media.type = litehtml::media_type_screen;
    media.width = viewport_.width;
    media.height = viewport_.height;
    // The device is given the viewport's size, so `device-width` queries answer as `width` ones
    // do.
    media.device_width = viewport_.width;
    media.device_height = viewport_.height;
    media.color = 8;
    media.color_index = 256;
    media.monochrome = 0;
    media.resolution = kScreenDpi;
}

void PageContainer::get_language(litehtml::tstring& language, litehtml::tstring& culture) const {
    language = "en";
    culture.clear();
}

void PageContainer::split_text(const char* text, const std::function<void(const litehtml::tchar_t*)>& on_word,
                               const std::function<void(const litehtml::tchar_t*)>& on_space) {
    if (text == nullptr) return;
    std::string piece_text;
    ForEachPieceAtBreakOpportunities(text, [&](std::string_view piece, bool space) {
        // litehtml makes an element of each piece without asking the container.
        deadline_.Check();
        // A piece is a view without a terminating zero, while the callbacks take C strings. The
        // one buffer is used again for each piece, so the pointer is good only during the
        // callback.
        piece_text.assign(piece);
        (space ? on_space : on_word)(piece_text.c_str());
    });
}

}  // namespace vellis::native
