#include "render/litehtml/text_renderer.h"

#include <pango/pangocairo.h>

#include <algorithm>
#include <cmath>
#include <mutex>

#include "render/litehtml/cairo_owners.h"
#include "render/litehtml/engine_startup.h"
#include "render/litehtml/line_metrics.h"

namespace vellis::native {
namespace {

constexpr double kScreenDpi = 96.0;
constexpr std::size_t kMaxCachedWidths = 20000;
// Shaped texts kept for drawing, per font. litehtml draws a page word by word
// and most words recur, so most draws reuse a shaped layout. A full cache is
// emptied and refilled.
constexpr std::size_t kMaxCachedLayouts = 1024;

int RoundedPixels(int units) { return static_cast<int>(std::lround(static_cast<double>(units) / PANGO_SCALE)); }

struct Line {
    int offset;     // below the baseline, pixels (negative: above)
    int thickness;  // pixels, at least 1
};

}  // namespace

struct TextRenderer::Font {
    FontDescriptionOwner description;
    GObjectOwner<PangoLayout> layout;
    FontMetrics metrics;
    bool underline = false;
    bool line_through = false;
    bool overline = false;
    Line underline_line{1, 1};
    Line strike_line{-4, 1};
    Line over_line{-12, 1};
    std::unordered_map<std::string, double> widths;
    std::unordered_map<std::string, GObjectOwner<PangoLayout>> drawn;
};

TextRenderer::TextRenderer() {
    const std::lock_guard<std::mutex> lock(SharedTextLock());
    font_map_ = ThreadFontMap();
    context_.reset(pango_font_map_create_context(font_map_.get()));
    pango_cairo_context_set_resolution(context_.get(), kScreenDpi);
    CairoFontOptions options(cairo_font_options_create());
    cairo_font_options_set_antialias(options.get(), CAIRO_ANTIALIAS_GRAY);
    cairo_font_options_set_hint_style(options.get(), CAIRO_HINT_STYLE_SLIGHT);
    cairo_font_options_set_hint_metrics(options.get(), CAIRO_HINT_METRICS_OFF);
    pango_cairo_context_set_font_options(context_.get(), options.get());
    // Text as wide as browsers make it: fractional advances, not each
    // glyph rounded to whole pixels.
    pango_context_set_round_glyph_positions(context_.get(), FALSE);
    pango_context_set_language(context_.get(), pango_language_from_string("en"));
}

TextRenderer::~TextRenderer() {
    const std::lock_guard<std::mutex> lock(SharedTextLock());
    fonts_.clear();
    context_.reset();
    font_map_.reset();
}

const FontFamilyResolver& TextRenderer::families() const { return InstalledFontFamilies(); }

TextRenderer::FontHandle TextRenderer::CreateFont(const FontRequest& request, FontMetrics* metrics) {
    const std::lock_guard<std::mutex> lock(SharedTextLock());
    auto font = std::make_unique<Font>();
    font->description.reset(pango_font_description_new());
    PangoFontDescription* description = font->description.get();
    pango_font_description_set_family(description, families().Resolve(request.css_families).c_str());
    pango_font_description_set_absolute_size(description, std::max(1, request.size_px) * PANGO_SCALE);
    pango_font_description_set_weight(description, static_cast<PangoWeight>(std::clamp(request.weight, 100, 1000)));
    pango_font_description_set_style(description, request.italic ? PANGO_STYLE_ITALIC : PANGO_STYLE_NORMAL);

    font->layout.reset(pango_layout_new(context_.get()));
    pango_layout_set_font_description(font->layout.get(), description);
    font->underline = request.underline;
    font->line_through = request.line_through;
    font->overline = request.overline;

    FontMetricsOwner pango_metrics(pango_context_get_metrics(context_.get(), description, nullptr));
    int ascent = RoundedPixels(pango_font_metrics_get_ascent(pango_metrics.get()));
    int descent = RoundedPixels(pango_font_metrics_get_descent(pango_metrics.get()));
    int gap = std::max(0, RoundedPixels(pango_font_metrics_get_height(pango_metrics.get())) - ascent - descent);
    // Lines as browsers build them: from the primary face's own metrics.
    GObjectOwner<PangoFont> primary(pango_font_map_load_font(font_map_.get(), context_.get(), description));
    if (const std::optional<LineMetrics> line = FontLineMetrics(primary.get(), std::max(1, request.size_px))) {
        ascent = line->ascent;
        descent = line->descent;
        gap = line->line_gap;
    }
    // The line gap, when the font has one, is shared above and below the text.
    font->metrics.ascent = ascent + gap / 2;
    font->metrics.descent = descent + (gap - gap / 2);
    font->metrics.height = font->metrics.ascent + font->metrics.descent;
    font->metrics.size_px = std::max(1, request.size_px);

    const int underline_position = pango_font_metrics_get_underline_position(pango_metrics.get());
    const int underline_thickness = pango_font_metrics_get_underline_thickness(pango_metrics.get());
    const int strike_position = pango_font_metrics_get_strikethrough_position(pango_metrics.get());
    const int strike_thickness = pango_font_metrics_get_strikethrough_thickness(pango_metrics.get());
    font->underline_line = {std::max(1, RoundedPixels(-underline_position)),
                            std::max(1, RoundedPixels(underline_thickness))};
    font->strike_line = {RoundedPixels(-strike_position), std::max(1, RoundedPixels(strike_thickness))};
    font->over_line = {-ascent, font->underline_line.thickness};

    pango_layout_set_text(font->layout.get(), "x", 1);
    PangoRectangle ink;
    pango_layout_get_pixel_extents(font->layout.get(), &ink, nullptr);
    font->metrics.x_height = ink.height > 0 ? ink.height : ascent / 2;

    if (metrics != nullptr) *metrics = font->metrics;
    const FontHandle handle = next_handle_++;
    fonts_.emplace(handle, std::move(font));
    return handle;
}

void TextRenderer::DeleteFont(FontHandle font) {
    const std::lock_guard<std::mutex> lock(SharedTextLock());
    fonts_.erase(font);
}

TextRenderer::Font* TextRenderer::Find(FontHandle font) {
    const auto found = fonts_.find(font);
    return found == fonts_.end() ? nullptr : found->second.get();
}

const FontMetrics* TextRenderer::MetricsOf(FontHandle handle) {
    const Font* font = Find(handle);
    return font == nullptr ? nullptr : &font->metrics;
}

int TextRenderer::TextWidth(const std::string& text, FontHandle handle) {
    return static_cast<int>(std::lround(ExactTextWidth(text, handle)));
}

double TextRenderer::ExactTextWidth(const std::string& text, FontHandle handle) {
    Font* font = Find(handle);
    if (font == nullptr || text.empty()) return 0;
    // The widths are this document's own: only pango needs the lock.
    if (const auto cached = font->widths.find(text); cached != font->widths.end()) return cached->second;
    const std::lock_guard<std::mutex> lock(SharedTextLock());
    return Width(*font, text);
}

double TextRenderer::Width(Font& font, const std::string& text) {
    if (const auto cached = font.widths.find(text); cached != font.widths.end()) return cached->second;
    pango_layout_set_text(font.layout.get(), text.data(), static_cast<int>(text.size()));
    PangoRectangle logical;
    pango_layout_get_extents(font.layout.get(), nullptr, &logical);
    const double width = static_cast<double>(logical.width) / PANGO_SCALE;
    if (font.widths.size() >= kMaxCachedWidths) font.widths.clear();
    font.widths.emplace(text, width);
    return width;
}

PangoLayout* TextRenderer::ShapedForDrawing(Font& font, const std::string& text) {
    if (const auto cached = font.drawn.find(text); cached != font.drawn.end()) return cached->second.get();
    if (font.drawn.size() >= kMaxCachedLayouts) font.drawn.clear();
    GObjectOwner<PangoLayout> layout(pango_layout_new(context_.get()));
    pango_layout_set_font_description(layout.get(), font.description.get());
    pango_layout_set_text(layout.get(), text.data(), static_cast<int>(text.size()));
    missing_glyphs_ += static_cast<std::size_t>(std::max(0, pango_layout_get_unknown_glyphs_count(layout.get())));
    return font.drawn.emplace(text, std::move(layout)).first->second.get();
}

void TextRenderer::AddTextPath(cairo_t* cr, const std::string& text, FontHandle handle, int x, int baseline) {
    Font* font = Find(handle);
    if (font == nullptr || text.empty()) return;
    const std::lock_guard<std::mutex> lock(SharedTextLock());
    PangoLayout* layout = ShapedForDrawing(*font, text);
    const double layout_top = baseline - static_cast<double>(pango_layout_get_baseline(layout)) / PANGO_SCALE;
    cairo_move_to(cr, x, std::round(layout_top));
    pango_cairo_layout_path(cr, layout);
}

void TextRenderer::DrawText(cairo_t* cr, const std::string& text, FontHandle handle, const DrawingColour& color, int x,
                            int baseline) {
    Font* font = Find(handle);
    if (font == nullptr || text.empty()) return;
    const std::lock_guard<std::mutex> lock(SharedTextLock());
    PangoLayout* layout = ShapedForDrawing(*font, text);
    const double layout_top = baseline - static_cast<double>(pango_layout_get_baseline(layout)) / PANGO_SCALE;

    CairoSavedState saved(cr);
    SetSourceColour(cr, color);
    cairo_move_to(cr, x, std::round(layout_top));
    pango_cairo_show_layout(cr, layout);

    if (!font->underline && !font->line_through && !font->overline) return;
    const int width = static_cast<int>(std::lround(Width(*font, text)));
    auto draw_line = [&](const Line& line) {
        cairo_rectangle(cr, x, baseline + line.offset, width, line.thickness);
        cairo_fill(cr);
    };
    if (font->underline) draw_line(font->underline_line);
    if (font->line_through) draw_line(font->strike_line);
    if (font->overline) draw_line(font->over_line);
}

}  // namespace vellis::native
