/*
 * Checks the two shortcuts around pango's own text drawing against pango itself. The first suite
 * takes the glyphs out of a finished layout, draws them and demands the same bytes as pango's
 * renderer gives. The second shapes a line without a layout and compares width, baseline and glyph
 * positions with those of the layout. In both, a row also states when the shortcut must decline,
 * as a wrong acceptance would be as bad as a wrong pixel. Fonts come from a context set up once
 * per test.
 */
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
// The layout's top lands at row 45 - 37 = 8 of the band, leaving room above it for marks that rise
// over the line.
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
    // The shift and the start point are whole pixels, as on a page, so glyphs differ in subpixel
    // position only through their own advances.
    cairo_translate(cr.get(), 0, -37);
    cairo_set_source_rgb(cr.get(), 0.1, 0.2, 0.6);
    cairo_move_to(cr.get(), 7, 45);
    if (from_glyphs) {
        const std::optional<LaidGlyphs> glyphs = LayOutGlyphs(layout);
        // An empty result has a different size from a real picture, so the caller's size check
        // fails instead of comparing nothing.
        if (!glyphs) return {};
        double x = 0;
        double y = 0;
        // Pango's renderer takes the current point as the layout's top left corner; reading it
        // back gives the glyph path the same origin, (7, 45) in user space.
        cairo_get_current_point(cr.get(), &x, &y);
        std::vector<cairo_glyph_t> scratch;
        ShowLaidGlyphs(cr.get(), *glyphs, x, y, scratch);
    } else {
        pango_cairo_show_layout(cr.get(), layout);
    }
    // Pending drawing must reach the memory before the pixels are read directly.
    cairo_surface_flush(surface.get());
    const unsigned char* data = cairo_image_surface_get_data(surface.get());
    // Rows are stride bytes apart. The pixels are copied into the vector here, as the surface that
    // holds them is destroyed on return.
    return {data, data + static_cast<std::size_t>(cairo_image_surface_get_stride(surface.get())) * kHeight};
}

// A font in a context with unrounded advances, as the text layer makes them.
struct FontInContext {
    explicit FontInContext(const char* family)
        : font_map(pango_cairo_font_map_new()),
          context(pango_font_map_create_context(font_map.get())),
          description(pango_font_description_from_string(family)) {
        // Pango rounds glyph positions to whole pixels unless told not to, which would hide errors
        // in fractional advances such as those of a 13.3px font.
        pango_context_set_round_glyph_positions(context.get(), FALSE);
    }

    // A length of -1 means the text runs to its terminating zero. No width is set, so the layout
    // never wraps, and only a break in the text itself starts a second line.
    GObjectOwner<PangoLayout> LayoutOf(const char* text) const {
        GObjectOwner<PangoLayout> layout(pango_layout_new(context.get()));
        pango_layout_set_font_description(layout.get(), description.get());
        pango_layout_set_text(layout.get(), text, -1);
        return layout;
    }

    // Members are initialised in this order, and the context is created from the font map, so the
    // map has to come first.
    GObjectOwner<PangoFontMap> font_map;
    GObjectOwner<PangoContext> context;
    FontDescriptionOwner description;
};

class LaidGlyphsDrawing : public ::testing::TestWithParam<GlyphCase> {};

TEST_P(LaidGlyphsDrawing, GivesPangosPixelsOrLeavesTheLayoutToPango) {
    const GlyphCase& row = GetParam();
    const FontInContext font(row.family);
    const GObjectOwner<PangoLayout> layout = font.LayoutOf(row.text);

    // The verdict is checked for each row; a declined layout has no glyphs to draw, so such rows
    // end after it.
    EXPECT_EQ(LayOutGlyphs(layout.get()).has_value(), row.drawn_from_glyphs);
    if (!row.drawn_from_glyphs) return;
    const std::vector<unsigned char> pango = Drawn(layout.get(), false);
    const std::vector<unsigned char> glyphs = Drawn(layout.get(), true);
    // Stops the test on a size mismatch, since the comparison below reads pango.size() bytes from
    // both buffers.
    ASSERT_EQ(glyphs.size(), pango.size());
    EXPECT_TRUE(std::memcmp(glyphs.data(), pango.data(), pango.size()) == 0);
    // Something was drawn at all.
    EXPECT_NE(std::count(pango.begin(), pango.end(), 0xFF), static_cast<long>(pango.size()));
}

// The rows cover what can go wrong between shaping and drawing: kerning, stacked marks, mixed
// directions, a second face and tabs. Two lines, and a private-use character with no glyph, must
// be left to pango. Strings such as "\x80" "b" are split because a hex escape would otherwise take
// the b as another digit.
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

// What shaping a text without a layout gives.
enum class WithoutLayout { Glyphs, WidthOnly, Refused };

struct LineCase {
    const char* name;
    const char* family;
    const char* text;
    // WidthOnly means that the line is measured but yields no glyphs; Refused means that it yields
    // nothing at all.
    WithoutLayout expected;
};

void PrintTo(const LineCase& row, std::ostream* out) { *out << row.name; }

class OneLineShaping : public ::testing::TestWithParam<LineCase> {};

// The line shaped without a layout has the layout's width, baseline and
// glyphs, or is refused where the layout does more than shape.
TEST_P(OneLineShaping, MatchesTheLayoutOfTheText) {
    const LineCase& row = GetParam();
    const FontInContext font(row.family);
    // Without a layout to hold the font description, the font travels as an attribute. The list
    // takes over the attribute inserted into it, so that needs no owner here.
    AttrListOwner attributes(pango_attr_list_new());
    pango_attr_list_insert(attributes.get(), pango_attr_font_desc_new(font.description.get()));
    const std::optional<ShapedLine> line = ShapeOneLine(font.context.get(), attributes.get(), row.text);
    // Glyphs and WidthOnly rows both return a line; only Refused rows do not.
    ASSERT_EQ(line.has_value(), row.expected != WithoutLayout::Refused);
    if (!line) return;
    const GObjectOwner<PangoLayout> layout = font.LayoutOf(row.text);
    PangoRectangle logical;
    pango_layout_get_extents(layout.get(), nullptr, &logical);
    // Both widths are integers in pango units, 1024 to the pixel, so they are compared exactly,
    // without a tolerance.
    EXPECT_EQ(line->width, logical.width);
    ASSERT_EQ(line->glyphs.has_value(), row.expected == WithoutLayout::Glyphs);
    // WidthOnly rows end here, after the width; baseline and runs are compared only where glyphs
    // exist.
    if (!line->glyphs) return;
    EXPECT_EQ(line->baseline, pango_layout_get_baseline(layout.get()));
    const std::optional<LaidGlyphs> laid = LayOutGlyphs(layout.get());
    ASSERT_TRUE(laid.has_value());
    // The counts are asserted, here and per run, because the loops index both sides together.
    ASSERT_EQ(line->glyphs->runs.size(), laid->runs.size());
    for (std::size_t i = 0; i < laid->runs.size(); ++i) {
        const LaidRun& ours = line->glyphs->runs[i];
        const LaidRun& pangos = laid->runs[i];
        EXPECT_EQ(ours.font, pangos.font);
        EXPECT_EQ(ours.x, pangos.x);
        EXPECT_EQ(ours.y, pangos.y);
        ASSERT_EQ(ours.glyphs.size(), pangos.glyphs.size());
        for (std::size_t g = 0; g < ours.glyphs.size(); ++g) {
            EXPECT_EQ(ours.glyphs[g].index, pangos.glyphs[g].index) << g;
            EXPECT_EQ(ours.glyphs[g].x, pangos.glyphs[g].x) << g;
            EXPECT_EQ(ours.glyphs[g].y, pangos.glyphs[g].y) << g;
        }
    }
}

// Some texts that a layout's glyphs can draw are beyond shaping alone: a tab or right-to-left text
// is refused, and text needing two faces gives only its width. Soft hyphens, invalid UTF-8 and
// empty text are refused too.
INSTANTIATE_TEST_SUITE_P(
    Texts, OneLineShaping,
    ::testing::Values(
        LineCase{"Word", "DejaVu Sans 13.3px", "Tessellation", WithoutLayout::Glyphs},
        LineCase{"Ligatures", "DejaVu Serif 17px", "official affine", WithoutLayout::Glyphs},
        LineCase{"KernedPairs", "DejaVu Serif Bold 21px", "AVAWAY To.", WithoutLayout::Glyphs},
        LineCase{"CombiningMarks", "DejaVu Sans 16px", "cafe\xCC\x81 A\xCC\x8A\xCC\x81", WithoutLayout::Glyphs},
        LineCase{"Monospace", "DejaVu Sans Mono 13px", "std::vector<int>", WithoutLayout::Glyphs},
        LineCase{"OnlyASpace", "DejaVu Sans 16px", " ", WithoutLayout::Glyphs},
        LineCase{"NoBreakSpace", "DejaVu Sans 16px", "a\xC2\xA0" "b", WithoutLayout::Glyphs},
        LineCase{"Kana", "Noto Sans CJK JP 16px", "\xE3\x81\x8B\xE3\x81\xAA", WithoutLayout::Glyphs},
        LineCase{"TwoFaces", "DejaVu Sans Mono 14px", "x\xE6\x97\xA5\xE6\x9C\xAC", WithoutLayout::WidthOnly},
        LineCase{"GlyphNoFaceHas", "DejaVu Sans 16px", "a\xF3\xB0\x80\x80" "b", WithoutLayout::WidthOnly},
        LineCase{"DigitsAfterArabic", "DejaVu Sans 15px", "ab \xD9\x85\xD8\xB1 12", WithoutLayout::Refused},
        LineCase{"RightToLeft", "DejaVu Sans 15px", "\xD9\x85\xD8\xB1\xD8\xAD\xD8\xA8\xD8\xA7", WithoutLayout::Refused},
        LineCase{"Tab", "DejaVu Sans 16px", "a\tb", WithoutLayout::Refused},
        LineCase{"TwoLines", "DejaVu Sans 16px", "a\nb", WithoutLayout::Refused},
        LineCase{"SoftHyphen", "DejaVu Sans 16px", "hy\xC2\xADphen", WithoutLayout::Refused},
        LineCase{"NotUtf8", "DejaVu Sans 16px", "a\xFF", WithoutLayout::Refused},
        LineCase{"Empty", "DejaVu Sans 16px", "", WithoutLayout::Refused}),
    [](const ::testing::TestParamInfo<LineCase>& info) { return info.param.name; });

}  // namespace
}  // namespace vellis::native
