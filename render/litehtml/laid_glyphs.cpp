#include "render/litehtml/laid_glyphs.h"

#include <pango/pangocairo.h>

#include "render/litehtml/gobject_owners.h"

namespace vellis::native {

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
        cairo_scaled_font_t* font = pango_cairo_font_get_scaled_font(reinterpret_cast<PangoCairoFont*>(analysis.font));
        if (font == nullptr || cairo_scaled_font_status(font) != CAIRO_STATUS_SUCCESS) return std::nullopt;
        run_x += run->start_x_offset;
        LaidRun laid_run{font, run_x, baseline - run->y_offset, {}};
        const PangoGlyphString* glyphs = run->glyphs;
        laid_run.glyphs.reserve(static_cast<std::size_t>(glyphs->num_glyphs));
        int x = 0;
        for (int i = 0; i < glyphs->num_glyphs; ++i) {
            const PangoGlyphInfo& glyph = glyphs->glyphs[i];
            if (glyph.glyph != PANGO_GLYPH_EMPTY) {
                if ((glyph.glyph & PANGO_GLYPH_UNKNOWN_FLAG) != 0) return std::nullopt;  // drawn as a box
                laid_run.glyphs.push_back({glyph.glyph, x + glyph.geometry.x_offset, glyph.geometry.y_offset});
            }
            x += glyph.geometry.width;
        }
        run_x += pango_glyph_string_get_width(run->glyphs) + run->end_x_offset;
        laid.runs.push_back(std::move(laid_run));
    }
    return laid;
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
