/*
 * Checks that underline and line-through metrics read directly from a font agree with the ones
 * pango reports. Each row loads one font through a fresh font map, and both sides then read that
 * same font, so a face substituted by the system would still be compared with itself.
 */
#include "render/litehtml/line_metrics.h"

#include <gtest/gtest.h>
#include <pango/pangocairo.h>

#include <ostream>

#include "render/litehtml/gobject_owners.h"

namespace vellis::native {
namespace {

struct FaceCase {
    const char* name;
    // Size and style are part of the string, as in "DejaVu Serif Bold 13px".
    const char* description;  // a pango font description
};

void PrintTo(const FaceCase& row, std::ostream* out) { *out << row.name; }

class DecorationsOfAFace : public ::testing::TestWithParam<FaceCase> {};

// Read from the face's tables, the underline and line-through are where
// pango's metrics of the font put them.
TEST_P(DecorationsOfAFace, AreWherePangosMetricsPutThem) {
    GObjectOwner<PangoFontMap> font_map(pango_cairo_font_map_new());
    GObjectOwner<PangoContext> context(pango_font_map_create_context(font_map.get()));
    FontDescriptionOwner description(pango_font_description_from_string(GetParam().description));
    GObjectOwner<PangoFont> font(pango_font_map_load_font(font_map.get(), context.get(), description.get()));
    // Loading may find no font at all, and the calls below need one.
    ASSERT_TRUE(font);

    const std::optional<DecorationMetrics> ours = FontDecorationMetrics(font.get());
    ASSERT_TRUE(ours.has_value());
    // No language is named, so the metrics are for the font as a whole.
    FontMetricsOwner pangos(pango_font_get_metrics(font.get(), nullptr));
    // The four values are integers in pango units and must agree exactly, rounding included.
    // Positions count upwards from the baseline, so an underline beneath it is negative.
    EXPECT_EQ(ours->underline_position, pango_font_metrics_get_underline_position(pangos.get()));
    EXPECT_EQ(ours->underline_thickness, pango_font_metrics_get_underline_thickness(pangos.get()));
    EXPECT_EQ(ours->strikethrough_position, pango_font_metrics_get_strikethrough_position(pangos.get()));
    EXPECT_EQ(ours->strikethrough_thickness, pango_font_metrics_get_strikethrough_thickness(pangos.get()));
}

// Small, fractional and large sizes exercise the scaling and rounding; the styles and scripts
// bring in different font tables.
INSTANTIATE_TEST_SUITE_P(Faces, DecorationsOfAFace,
                         ::testing::Values(FaceCase{"Sans", "DejaVu Sans 16px"},
                                           FaceCase{"SerifBoldSmall", "DejaVu Serif Bold 13px"},
                                           FaceCase{"MonospaceOblique", "DejaVu Sans Mono Oblique 14px"},
                                           FaceCase{"SyntheticItalic", "Liberation Mono Italic 21.3px"},
                                           FaceCase{"Cjk", "Noto Sans CJK JP 16px"},
                                           FaceCase{"Large", "Liberation Serif 96px"}),
                         [](const ::testing::TestParamInfo<FaceCase>& info) { return info.param.name; });

}  // namespace
}  // namespace vellis::native
