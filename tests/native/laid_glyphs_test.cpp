#include "render/litehtml/laid_glyphs.h"

#include <gtest/gtest.h>
#include <pango/pangocairo.h>

#include <algorithm>
#include <cstring>
#include <ostream>
#include <vector>

#include "render/litehtml/cairo_owners.h"
#include "render/litehtml/gobject_owners.h"

namespace vellis::native {
namespace {

struct GlyphCase {
    const char* name;
    const char* family;
    const char* text;
    bool drawn_from_glyphs;  // false: the layout needs pango's renderer
};

// Failures name the row.
void PrintTo(const GlyphCase& row, std::ostream* out) { *out << row.name; }

constexpr int kWidth = 240;
constexpr int kHeight = 48;

using SurfaceOwner = UniqueHandle<cairo_surface_t*, CallOnClose<cairo_surface_destroy>>;
using ContextOwner = UniqueHandle<cairo_t*, CallOnClose<cairo_destroy>>;

// A band of a page as the canvas draws it: white, moved up by the band's
// top, the text at whole user-space pixels.
std::vector<unsigned char> Drawn(PangoLayout* layout, bool from_glyphs) {
    SurfaceOwner surface(cairo_image_surface_create(CAIRO_FORMAT_RGB24, kWidth, kHeight));
    ContextOwner cr(cairo_create(surface.get()));
    cairo_set_source_rgb(cr.get(), 1, 1, 1);
    cairo_paint(cr.get());
    cairo_translate(cr.get(), 0, -37);
    cairo_set_source_rgb(cr.get(), 0.1, 0.2, 0.6);
    cairo_move_to(cr.get(), 7, 45);
    if (from_glyphs) {
        const std::optional<LaidGlyphs> glyphs = LayOutGlyphs(layout);
        if (!glyphs) return {};
        double x = 0;
        double y = 0;
        cairo_get_current_point(cr.get(), &x, &y);
        std::vector<cairo_glyph_t> scratch;
        ShowLaidGlyphs(cr.get(), *glyphs, x, y, scratch);
    } else {
        pango_cairo_show_layout(cr.get(), layout);
    }
    cairo_surface_flush(surface.get());
    const unsigned char* data = cairo_image_surface_get_data(surface.get());
    return {data, data + static_cast<std::size_t>(cairo_image_surface_get_stride(surface.get())) * kHeight};
}

class LaidGlyphsDrawing : public ::testing::TestWithParam<GlyphCase> {};

TEST_P(LaidGlyphsDrawing, GivesPangosPixelsOrLeavesTheLayoutToPango) {
    const GlyphCase& row = GetParam();
    GObjectOwner<PangoFontMap> font_map(pango_cairo_font_map_new());
    GObjectOwner<PangoContext> context(pango_font_map_create_context(font_map.get()));
    pango_context_set_round_glyph_positions(context.get(), FALSE);
    GObjectOwner<PangoLayout> layout(pango_layout_new(context.get()));
    FontDescriptionOwner description(pango_font_description_from_string(row.family));
    pango_layout_set_font_description(layout.get(), description.get());
    pango_layout_set_text(layout.get(), row.text, -1);

    EXPECT_EQ(LayOutGlyphs(layout.get()).has_value(), row.drawn_from_glyphs);
    if (!row.drawn_from_glyphs) return;
    const std::vector<unsigned char> pango = Drawn(layout.get(), false);
    const std::vector<unsigned char> glyphs = Drawn(layout.get(), true);
    ASSERT_EQ(glyphs.size(), pango.size());
    EXPECT_TRUE(std::memcmp(glyphs.data(), pango.data(), pango.size()) == 0);
    // Something was drawn at all.
    EXPECT_NE(std::count(pango.begin(), pango.end(), 0xFF), static_cast<long>(pango.size()));
}

INSTANTIATE_TEST_SUITE_P(
    Texts, LaidGlyphsDrawing,
    ::testing::Values(GlyphCase{"Word", "DejaVu Sans 13.3px", "Tessellation", true},
                      GlyphCase{"KernedPairs", "DejaVu Serif 17px", "AVAWAY To.", true},
                      GlyphCase{"CombiningMark", "DejaVu Sans 16px", "cafe\xCC\x81 E\xCC\x81 A\xCC\x8A\xCC\x81", true},
                      GlyphCase{"RightToLeftRunsBetweenLatin", "DejaVu Sans 15px",
                                "ab \xD9\x85\xD8\xB1\xD8\xAD\xD8\xA8\xD8\xA7 cd", true},
                      GlyphCase{"FallbackFace", "DejaVu Sans Mono 14px",
                                "x\xE6\x97\xA5\xE6\x9C\xAC\xE8\xAA\x9E y", true},
                      GlyphCase{"Tab", "DejaVu Sans 16px", "a\tb", true},
                      GlyphCase{"TwoLines", "DejaVu Sans 16px", "a\nb", false},
                      GlyphCase{"GlyphNoFaceHas", "DejaVu Sans 16px", "a\xF3\xB0\x80\x80" "b", false}),
    [](const ::testing::TestParamInfo<GlyphCase>& info) { return info.param.name; });

}  // namespace
}  // namespace vellis::native
