/*
 * Reads a font's vertical metrics from its OpenType tables through HarfBuzz; pango only supplies
 * the font handle. The two public functions share no state, and each returns nothing rather than a
 * guess when a value it requires is absent. Line metrics are scaled to the caller's pixel size and
 * rounded one by one, while decoration metrics keep the integer units of the shaping font.
 */
#include "render/litehtml/line_metrics.h"

#include <hb-ot.h>

#include <cmath>

namespace vellis::native {
namespace {

// Pixels from a position in the font's scale units.
double Pixels(hb_position_t position, int scale, double size_px) {
    return static_cast<double>(position) / scale * size_px;
}

// Halves go up, also below zero: 14.5 becomes 15 and -0.5 becomes 0.
int Rounded(double pixels) { return static_cast<int>(std::floor(pixels + 0.5)); }

}  // namespace

std::optional<LineMetrics> FontLineMetrics(PangoFont* font, double size_px) {
    if (font == nullptr || size_px <= 0) return std::nullopt;
    hb_font_t* shaping_font = pango_font_get_hb_font(font);  // owned by the font
    if (shaping_font == nullptr) return std::nullopt;
    int x_scale = 0, y_scale = 0;
    hb_font_get_scale(shaping_font, &x_scale, &y_scale);
    // The scale is the divisor in Pixels, so zero has to be turned away first.
    if (y_scale == 0) return std::nullopt;
    hb_position_t ascender = 0, descender = 0, line_gap = 0;
    if (!hb_ot_metrics_get_position(shaping_font, HB_OT_METRICS_TAG_HORIZONTAL_ASCENDER, &ascender) ||
        !hb_ot_metrics_get_position(shaping_font, HB_OT_METRICS_TAG_HORIZONTAL_DESCENDER, &descender)) {
        return std::nullopt;
    }
    // The result is ignored on purpose: a font without a line gap keeps 0 and still has usable
    // metrics.
    hb_ot_metrics_get_position(shaping_font, HB_OT_METRICS_TAG_HORIZONTAL_LINE_GAP, &line_gap);
    LineMetrics metrics;
    metrics.ascent = Rounded(Pixels(ascender, y_scale, size_px));
    // HarfBuzz gives the descender as negative below the baseline, so it is negated. With a scale
    // of 2048 at 16 pixels, -443 gives 3.46 and so 3; an ascender of 1825 gives 14.26 and so 14.
    metrics.descent = Rounded(Pixels(-descender, y_scale, size_px));
    metrics.line_gap = std::max(0, Rounded(Pixels(line_gap, y_scale, size_px)));
    hb_position_t x_height = 0;
    if (hb_ot_metrics_get_position(shaping_font, HB_OT_METRICS_TAG_X_HEIGHT, &x_height) && x_height > 0) {
        metrics.x_height = Pixels(x_height, y_scale, size_px);
    }
    if (metrics.ascent + metrics.descent <= 0) return std::nullopt;
    return metrics;
}

std::optional<DecorationMetrics> FontDecorationMetrics(PangoFont* font) {
    if (font == nullptr) return std::nullopt;
    hb_font_t* shaping_font = pango_font_get_hb_font(font);  // in pango units
    if (shaping_font == nullptr) return std::nullopt;
    // pango takes a value of 0 for one that is missing.
    const auto position = [&](hb_ot_metrics_tag_t tag) -> std::optional<int> {
        hb_position_t value = 0;
        if (!hb_ot_metrics_get_position(shaping_font, tag, &value) || value == 0) return std::nullopt;
        return value;
    };
    const std::optional<int> underline_position = position(HB_OT_METRICS_TAG_UNDERLINE_OFFSET);
    const std::optional<int> underline_thickness = position(HB_OT_METRICS_TAG_UNDERLINE_SIZE);
    const std::optional<int> strikethrough_position = position(HB_OT_METRICS_TAG_STRIKEOUT_OFFSET);
    const std::optional<int> strikethrough_thickness = position(HB_OT_METRICS_TAG_STRIKEOUT_SIZE);
    // All four or nothing, so a caller never has to mix table values with made-up ones.
    if (!underline_position || !underline_thickness || !strikethrough_position || !strikethrough_thickness) {
        return std::nullopt;
    }
    return DecorationMetrics{*underline_position, *underline_thickness, *strikethrough_position,
                             *strikethrough_thickness};
}

}  // namespace vellis::native
