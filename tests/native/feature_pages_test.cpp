// Pages of one feature each (tests/native/feature_pages), drawn by the native
// engine and compared with the figures headless Chromium gave for the same
// pages (tools/chromium-reference.py measured them once): the boxes of
// marked elements, found in our picture by their flat colour, and the
// colours at chosen points.
#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "render/litehtml/litehtml_document.h"
#include "render/litehtml/pixel_canvas.h"
#include "tests/native/page_rendering.h"

namespace vellis {
namespace testing {
// Found by argument lookup, beside the type.
std::ostream& operator<<(std::ostream& out, const Rgb& c) {
    return out << "(" << int{c.red} << ", " << int{c.green} << ", " << int{c.blue} << ")";
}
}  // namespace testing

namespace {

using testing::RenderedPage;
using testing::Rgb;

struct PixelBox {
    int left = 0, top = 0, width = 0, height = 0;
};

std::ostream& operator<<(std::ostream& out, const PixelBox& box) {
    return out << "[" << box.left << ", " << box.top << ", " << box.width << ", " << box.height << "]";
}

struct RenderedFeaturePage {
    RenderedPage picture;
    std::size_t missing_glyphs = 0;
};

std::optional<RenderedFeaturePage> RenderFeaturePage(const std::string& name) {
    native::LitehtmlDocument document;
    const std::string path = std::string(VELLIS_FEATURE_PAGES) + "/" + name;
    if (!document.LoadFromFile(path.c_str())) return std::nullopt;
    std::optional<RenderedPage> picture = testing::RasteriseDocument(document);
    if (!picture) return std::nullopt;
    return RenderedFeaturePage{std::move(*picture), document.MissingGlyphs()};
}

// The bounding box of the pixels of exactly this colour; empty when none.
PixelBox BoxOfColour(const RenderedPage& page, Rgb colour) {
    int left = page.width(), top = page.height(), right = -1, bottom = -1;
    for (int32_t y = 0; y < page.height(); ++y) {
        for (int32_t x = 0; x < page.width(); ++x) {
            if (!(page.At(x, y) == colour)) continue;
            left = std::min<int>(left, x);
            top = std::min<int>(top, y);
            right = std::max<int>(right, x);
            bottom = std::max<int>(bottom, y);
        }
    }
    if (right < 0) return {};
    return {left, top, right - left + 1, bottom - top + 1};
}

struct MarkedBox {
    const char* id;  // the element's id in the page
    Rgb colour;      // its flat colour
    PixelBox chromium;
};

struct BoxCase {
    const char* name;
    const char* page;
    std::vector<MarkedBox> boxes;
    int tolerance;  // pixels, for each edge
    bool horizontal_only = false;  // where line pitch is not what the page is about
};

std::ostream& operator<<(std::ostream& out, const BoxCase& c) { return out << c.name; }

class FeatureBoxes : public ::testing::TestWithParam<BoxCase> {};

TEST_P(FeatureBoxes, LieWhereChromiumPutsThem) {
    const BoxCase& c = GetParam();
    const auto page = RenderFeaturePage(c.page);
    ASSERT_TRUE(page) << c.page;
    for (const MarkedBox& mark : c.boxes) {
        const PixelBox ours = BoxOfColour(page->picture, mark.colour);
        const PixelBox& theirs = mark.chromium;
        const bool near_across = std::abs(ours.left - theirs.left) <= c.tolerance &&
                                 std::abs(ours.left + ours.width - theirs.left - theirs.width) <= c.tolerance;
        const bool near_down = std::abs(ours.top - theirs.top) <= c.tolerance &&
                               std::abs(ours.top + ours.height - theirs.top - theirs.height) <= c.tolerance;
        const bool near = near_across && (c.horizontal_only || near_down);
        EXPECT_TRUE(near) << c.name << ": #" << mark.id << " is at " << ours << ", Chromium's at " << theirs;
    }
}

// Boxes that Chromium gave (getBoundingClientRect, rounded).
INSTANTIATE_TEST_SUITE_P(
    Pages, FeatureBoxes,
    ::testing::Values(
        BoxCase{"SvgInAllThreeForms",
                "svg.html",
                {{"sized", {0xcc, 0x33, 0x33}, {8, 8, 120, 60}},
                 {"ratio", {0x33, 0xaa, 0x99}, {132, 28, 80, 40}},
                 {"tiled", {0x99, 0x66, 0x33}, {8, 72, 200, 50}},
                 {"fitted", {0x33, 0xaa, 0x33}, {8, 122, 100, 50}},  // a ratio only: contained
                 {"inline", {0xcc, 0x33, 0xcc}, {8, 192, 50, 30}},
                 {"fits", {0x33, 0xcc, 0xcc}, {62, 172, 100, 50}},
                 {"default", {0x33, 0x33, 0x33}, {8, 226, 10, 5}},  // the rect in a 300 x 150 picture
                 {"data", {0xcc, 0x66, 0x00}, {8, 380, 40, 20}}},
                2},
        BoxCase{"ViewportUnitsFromTheInitialSize",
                "viewport.html",
                {{"tall", {0xcc, 0x33, 0x33}, {0, 0, 800, 60}},
                 {"half", {0x33, 0x66, 0xcc}, {0, 60, 400, 30}},
                 {"side", {0x33, 0xcc, 0x66}, {80, 90, 200, 200}}},
                2},
        // Words of right-to-left lines in the browser's order: each span's
        // background marks a word. Their widths are the fonts', so the
        // tolerance is wider than for boxes; the lines' heights and pitch
        // are another matter than their order.
        BoxCase{"RightToLeftWordsInTheBrowsersOrder",
                "scripts.html",
                {{"ar1", {0xff, 0x00, 0x00}, {95, 203, 48, 17}},
                 {"ar2", {0x00, 0xff, 0x00}, {54, 203, 37, 17}},
                 {"ar3", {0x00, 0x00, 0xff}, {8, 203, 42, 17}},
                 {"he1", {0xff, 0xff, 0x00}, {745, 238, 47, 17}},
                 {"he2", {0x00, 0xff, 0xff}, {706, 238, 35, 17}},
                 {"he3", {0xff, 0x00, 0xff}, {668, 238, 34, 17}},
                 {"mx1", {0xff, 0x88, 0x00}, {8, 273, 49, 17}},
                 {"mx2", {0x00, 0x88, 0xff}, {89, 273, 42, 17}},
                 {"mx3", {0x88, 0xff, 0x00}, {61, 273, 24, 17}}},
                4,
                true}),
    [](const ::testing::TestParamInfo<BoxCase>& info) { return std::string(info.param.name); });

struct ColourSample {
    const char* what;
    int x, y;
    Rgb chromium;
    int tolerance;  // per channel
};

TEST(FeaturePixels, EffectsMatchChromiumsColours) {
    const auto page = RenderFeaturePage("effects.html");
    ASSERT_TRUE(page);
    // Chromium's pixels at the same points; blurred edges differ a little
    // more between the two blurs.
    const ColourSample samples[] = {
        {"linear gradient, left", 38, 58, {241, 0, 13}, 8},
        {"linear gradient, middle", 128, 58, {126, 0, 128}, 8},
        {"linear gradient, right", 218, 58, {12, 0, 242}, 8},
        {"angled gradient, start", 282, 78, {215, 235, 0}, 8},
        {"angled gradient, middle", 372, 58, {0, 128, 0}, 8},
        {"angled gradient, end", 462, 38, {0, 19, 0}, 8},
        {"radial gradient, centre", 616, 58, {253, 254, 253}, 8},
        {"radial gradient, side", 526, 58, {36, 153, 36}, 8},
        {"box shadow, right", 235, 170, {196, 196, 196}, 24},
        {"box shadow, below", 130, 195, {196, 196, 196}, 24},
        {"inset shadow, edge", 278, 158, {172, 172, 255}, 24},
        {"inset shadow, centre", 374, 158, {238, 238, 255}, 8},
        {"half opaque background", 530, 180, {229, 126, 126}, 8},
        {"rounded gradient", 108, 369, {0, 152, 0}, 8},
        {"shadow of the rounded box", 108, 392, {116, 116, 116}, 24},
    };
    for (const ColourSample& sample : samples) {
        const Rgb ours = page->picture.At(sample.x, sample.y);
        const bool near = std::abs(ours.red - sample.chromium.red) <= sample.tolerance &&
                          std::abs(ours.green - sample.chromium.green) <= sample.tolerance &&
                          std::abs(ours.blue - sample.chromium.blue) <= sample.tolerance;
        EXPECT_TRUE(near) << sample.what << ": " << ours << ", Chromium's " << sample.chromium;
    }
}

TEST(FeaturePixels, EllipsisEndsTheCutLineInsideItsBox) {
    const auto page = RenderFeaturePage("effects.html");
    ASSERT_TRUE(page);
    // The line is 150 pixels wide from x = 8 (Chromium: ink up to x = 156,
    // the ellipsis's last dot).
    int right = -1;
    for (int32_t y = 312; y < 328; ++y) {
        for (int32_t x = 0; x < 300; ++x) {
            if (!page->picture.IsBlank(x, y)) right = std::max<int>(right, x);
        }
    }
    EXPECT_LE(right, 158);
    EXPECT_GE(right, 145);
}

TEST(FeaturePixels, EveryScriptHasItsGlyphs) {
    const auto page = RenderFeaturePage("scripts.html");
    ASSERT_TRUE(page);
    EXPECT_EQ(page->missing_glyphs, 0u);
}

TEST(FeaturePixels, AGlyphNoFontHasCounts) {
    native::LitehtmlDocument document;
    const std::string page = "<html><body><p>\xCD\xB8</p></body></html>";  // U+0378, unassigned
    ASSERT_TRUE(document.LoadFromStream(page.data(), static_cast<uint32_t>(page.size())));
    ASSERT_TRUE(testing::RasteriseDocument(document));
    EXPECT_GT(document.MissingGlyphs(), 0u);
}

// Words are drawn from the layouts that measured them while a font keeps
// fewer than 1,024, and shaped again for drawing after that or when the page
// was only laid out before: the pixels and the count of missing glyphs must
// not tell the two apart.
TEST(FeaturePixels, WordsDrawnFromTheirMeasuringLayoutsLookAsWordsShapedForDrawing) {
    std::string page = "<html><body><p>\xCD\xB8 ";
    for (int i = 0; i < 1500; ++i) page += "w" + std::to_string(i) + (i % 7 == 0 ? " <b>bold</b> " : " ");
    page += "</p></body></html>";
    const auto render = [&page](bool laid_out_first) -> std::optional<RenderedFeaturePage> {
        native::LitehtmlDocument document;
        if (!document.LoadFromStream(page.data(), static_cast<uint32_t>(page.size()))) return std::nullopt;
        if (laid_out_first) {
            native::PixelCanvas canvas;
            document.LayOut(canvas, testing::kInitialSize);
        }
        std::optional<RenderedPage> picture = testing::RasteriseDocument(document);
        if (!picture) return std::nullopt;
        return RenderedFeaturePage{std::move(*picture), document.MissingGlyphs()};
    };
    const auto kept = render(false);
    const auto shaped_again = render(true);
    ASSERT_TRUE(kept && shaped_again);
    EXPECT_EQ(kept->picture.pixels, shaped_again->picture.pixels);
    EXPECT_EQ(kept->missing_glyphs, shaped_again->missing_glyphs);
    EXPECT_GT(kept->missing_glyphs, 0u);
}

int DarkPixelsIn(const RenderedPage& page, int top, int bottom) {
    int dark = 0;
    for (int32_t y = top; y <= bottom; ++y) {
        for (int32_t x = 0; x < page.width(); ++x) {
            const Rgb pixel = page.At(x, y);
            if (pixel.red < 128 && pixel.green < 128 && pixel.blue < 128) ++dark;
        }
    }
    return dark;
}

// Flex and grid containers lay out as stacked blocks here: the cards must
// still not overlap and all keep their text.
TEST(FeaturePixels, StackedCardsDoNotOverlap) {
    const auto page = RenderFeaturePage("flex.html");
    ASSERT_TRUE(page);
    const Rgb card{0xee, 0xee, 0xff};
    // Each card's text starts a band of ink; the bands follow each other.
    std::vector<std::pair<int, int>> bands;  // rows of card background, top and bottom
    bool inside = false;
    for (int32_t y = 0; y < page->picture.height(); ++y) {
        const bool card_row = page->picture.At(700, y) == card;
        if (card_row && !inside) bands.emplace_back(y, y);
        if (card_row) bands.back().second = y;
        inside = card_row;
    }
    ASSERT_EQ(bands.size(), 3u);
    for (const auto& [top, bottom] : bands) {
        EXPECT_GT(DarkPixelsIn(page->picture, top, bottom), 0) << "a card without text at " << top;
    }
}

}  // namespace
}  // namespace vellis
