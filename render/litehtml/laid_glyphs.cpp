#include "render/litehtml/laid_glyphs.h"

#include <pango/pangocairo.h>

#include <algorithm>
#include <climits>

namespace vellis::native {
namespace {

// The glyphs of one run, from its origin at (x, y), as pango's cairo renderer
// places them; nothing where one is drawn as a box (no face has it).
std::optional<LaidRun> LaidRunOf(const PangoGlyphString* glyphs, cairo_scaled_font_t* font, int x, int y) {
    LaidRun run{font, x, y, {}};
    run.glyphs.reserve(static_cast<std::size_t>(glyphs->num_glyphs));
    int glyph_x = 0;
    for (int i = 0; i < glyphs->num_glyphs; ++i) {
        const PangoGlyphInfo& glyph = glyphs->glyphs[i];
        if (glyph.glyph != PANGO_GLYPH_EMPTY) {
            if ((glyph.glyph & PANGO_GLYPH_UNKNOWN_FLAG) != 0) return std::nullopt;
            run.glyphs.push_back({glyph.glyph, glyph_x + glyph.geometry.x_offset, glyph.geometry.y_offset});
        }
        glyph_x += glyph.geometry.width;
    }
    return run;
}

cairo_scaled_font_t* ScaledFontOf(PangoFont* face) {
    cairo_scaled_font_t* font = pango_cairo_font_get_scaled_font(reinterpret_cast<PangoCairoFont*>(face));
    return font != nullptr && cairo_scaled_font_status(font) == CAIRO_STATUS_SUCCESS ? font : nullptr;
}

// Characters a layout treats otherwise than as text to shape: controls
// (tabs are moved to tab stops, line and paragraph ends start lines), the
// line and paragraph separators, and the soft hyphen and hyphenation point
// (a line ending after one gains a hyphen).
bool LayoutTreatsSpecially(std::uint32_t c) {
    return c < 0x20 || (c >= 0x7F && c < 0xA0) || c == 0xAD || c == 0x2027 || c == 0x2028 || c == 0x2029;
}

}  // namespace

std::optional<LaidGlyphs> LayOutGlyphs(PangoLayout* layout) {
    if (pango_layout_get_line_count(layout) != 1) return std::nullopt;
    LayoutIterOwner iter(pango_layout_get_iter(layout));
    PangoRectangle logical;
    pango_layout_iter_get_line_extents(iter.get(), nullptr, &logical);
    const int baseline = pango_layout_iter_get_baseline(iter.get());
    const PangoLayoutLine* line = pango_layout_iter_get_line_readonly(iter.get());

    // Runs and glyphs placed in the order and by the sums pango's renderer
    // uses, in whole pango units, so that each position in ShowLaidGlyphs
    // is computed exactly as it computes it.
    LaidGlyphs laid;
    int run_x = logical.x;
    for (const GSList* item = line->runs; item != nullptr; item = item->next) {
        const auto* run = static_cast<const PangoGlyphItem*>(item->data);
        const PangoAnalysis& analysis = run->item->analysis;
        if (analysis.extra_attrs != nullptr || (analysis.flags & PANGO_ANALYSIS_FLAG_CENTERED_BASELINE) != 0) {
            return std::nullopt;
        }
        cairo_scaled_font_t* font = ScaledFontOf(analysis.font);
        if (font == nullptr) return std::nullopt;
        run_x += run->start_x_offset;
        std::optional<LaidRun> laid_run = LaidRunOf(run->glyphs, font, run_x, baseline - run->y_offset);
        if (!laid_run) return std::nullopt;
        run_x += pango_glyph_string_get_width(run->glyphs) + run->end_x_offset;
        laid.runs.push_back(std::move(*laid_run));
    }
    return laid;
}

std::optional<ShapedLine> ShapeOneLine(PangoContext* context, PangoAttrList* attributes, std::string_view text) {
    if (text.empty() || text.size() > static_cast<std::size_t>(INT_MAX)) return std::nullopt;
    const auto length = static_cast<int>(text.size());
    if (!g_utf8_validate(text.data(), length, nullptr)) return std::nullopt;
    for (const char* c = text.data(); c < text.data() + text.size(); c = g_utf8_next_char(c)) {
        if (LayoutTreatsSpecially(g_utf8_get_char(c))) return std::nullopt;
    }
    // The direction a layout takes: the text's first strong one, else the
    // context's; found as the layout finds it.
    G_GNUC_BEGIN_IGNORE_DEPRECATIONS
    PangoDirection direction = pango_find_base_dir(text.data(), length);
    G_GNUC_END_IGNORE_DEPRECATIONS
    if (direction == PANGO_DIRECTION_NEUTRAL) direction = pango_context_get_base_dir(context);
    if (direction != PANGO_DIRECTION_LTR && direction != PANGO_DIRECTION_WEAK_LTR) return std::nullopt;

    const ItemListOwner items(pango_itemize_with_base_dir(context, direction, text.data(), 0, length, attributes, nullptr));
    if (!items) return std::nullopt;
    const PangoShapeFlags flags =
        pango_context_get_round_glyph_positions(context) ? PANGO_SHAPE_ROUND_POSITIONS : PANGO_SHAPE_NONE;
    ShapedLine line;
    const bool one_run = items.get()->next == nullptr;
    for (const GList* entry = items.get(); entry != nullptr; entry = entry->next) {
        auto* item = static_cast<PangoItem*>(entry->data);
        const PangoAnalysis& analysis = item->analysis;
        // Embedding levels other than 0 reorder runs; attributes left on an
        // item move or restyle it; a run of no font is drawn as boxes.
        if (analysis.level != 0 || analysis.extra_attrs != nullptr || analysis.font == nullptr ||
            (analysis.flags & PANGO_ANALYSIS_FLAG_CENTERED_BASELINE) != 0) {
            return std::nullopt;
        }
        const GlyphStringOwner glyphs(pango_glyph_string_new());
        pango_shape_item(item, text.data(), length, nullptr, glyphs.get(), flags);
        // Shaping leaves no advance negative: the line is as wide as the sum.
        line.width += pango_glyph_string_get_width(glyphs.get());
        if (!one_run) continue;
        // A run's logical extents are its face's, whatever its glyphs; the
        // line's reach from its baseline up to at least that baseline.
        cairo_scaled_font_t* font = ScaledFontOf(analysis.font);
        if (font == nullptr) continue;
        PangoRectangle logical;
        pango_font_get_glyph_extents(analysis.font, PANGO_GLYPH_EMPTY, nullptr, &logical);
        line.baseline = std::max(0, -logical.y);
        std::optional<LaidRun> run = LaidRunOf(glyphs.get(), font, 0, line.baseline);
        if (!run) continue;
        line.faces.emplace_back(static_cast<PangoFont*>(g_object_ref(analysis.font)));
        line.glyphs.emplace();
        line.glyphs->runs.push_back(std::move(*run));
    }
    return line;
}

void ShowLaidGlyphs(cairo_t* cr, const LaidGlyphs& glyphs, double x, double y, std::vector<cairo_glyph_t>& scratch) {
    for (const LaidRun& run : glyphs.runs) {
        const double base_x = x + static_cast<double>(run.x) / PANGO_SCALE;
        const double base_y = y + static_cast<double>(run.y) / PANGO_SCALE;
        scratch.clear();
        for (const LaidGlyph& glyph : run.glyphs) {
            const double glyph_y = glyph.y == 0 ? base_y : base_y + static_cast<double>(glyph.y) / PANGO_SCALE;
            scratch.push_back({glyph.index, base_x + static_cast<double>(glyph.x) / PANGO_SCALE, glyph_y});
        }
        cairo_set_scaled_font(cr, run.font);
        cairo_show_glyphs(cr, scratch.data(), static_cast<int>(scratch.size()));
    }
}

}  // namespace vellis::native
