/*
 * Checks PixelCanvas, which keeps drawings as callbacks and runs them when its pixels are read.
 * SelectNewBitmap comes first and sets the size, AddDrawing then takes a callback, and ReadPixels
 * paints the page in bands and converts them to blue, green and red bytes in the caller's lines. A
 * callback can thus run once for each band, in the page's coordinates, and what it captures by
 * reference has to live until the read. Expected bytes come from small formulas of row and column,
 * from literal values, or from a second canvas with other bands.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>
#include <tuple>
#include <ostream>
#include <vector>

#include "render/dib_layout.h"
#include "render/litehtml/pixel_canvas.h"

namespace vellis::native {
namespace {

BitmapInfoHeader HeaderFor(int32_t width, int32_t height) { return MakeDibHeader(width, height); }

// Three bytes a pixel, rounded up to a multiple of four: 3 pixels take 12 bytes, 5 take 16. The
// width must be one DibStride has an answer for, as the result is dereferenced at once.
std::size_t StrideOf(int32_t width) { return *DibStride(width); }

std::vector<std::uint8_t> ReadAll(PixelCanvas& canvas) {
    const PixelSize size = canvas.size();
    // Filled with 0xAA, so a byte the canvas leaves out does not pass for black.
    std::vector<std::uint8_t> pixels(StrideOf(size.width) * static_cast<std::size_t>(size.height), 0xAA);
    canvas.ReadPixels(HeaderFor(size.width, size.height), pixels.data(), size.height);
    return pixels;
}

// Shapes that cross band edges at odd places: a rectangle, a circle, a diagonal.
void PaintScene(cairo_t* cr) {
    cairo_set_source_rgb(cr, 1, 1, 1);
    cairo_paint(cr);
    cairo_set_source_rgb(cr, 0.8, 0.1, 0.1);
    cairo_rectangle(cr, 3, 5, 17, 9);
    cairo_fill(cr);
    cairo_set_source_rgb(cr, 0.1, 0.2, 0.9);
    cairo_arc(cr, 20, 21, 9.5, 0, 2 * M_PI);
    cairo_fill(cr);
    cairo_set_source_rgb(cr, 0, 0, 0);
    cairo_set_line_width(cr, 1.5);
    cairo_move_to(cr, 0, 0);
    cairo_line_to(cr, 37, 29);
    cairo_stroke(cr);
}

struct RefusedSize {
    const char* name;
    PixelSize size;
};

// Failures name the row.
void PrintTo(const RefusedSize& row, std::ostream* out) { *out << row.name; }

class RefusedSizes : public ::testing::TestWithParam<RefusedSize> {};

// The good bitmap of 4 x 3 comes first, so a refusal that had already changed the size would show.
TEST_P(RefusedSizes, SelectFailsAndKeepsTheEarlierBitmap) {
    PixelCanvas canvas;
    ASSERT_TRUE(canvas.SelectNewBitmap({4, 3}));
    EXPECT_FALSE(canvas.SelectNewBitmap(GetParam().size));
    EXPECT_EQ(canvas.size().width, 4);
    EXPECT_EQ(canvas.size().height, 3);
}

// At four bytes a pixel 16384 x 32768 comes to 2 to the power 31 bytes, and INT32_MAX squared
// passes a signed 64-bit count. The row names become part of the test names, where GoogleTest
// takes no blanks or punctuation.
INSTANTIATE_TEST_SUITE_P(
    Sizes, RefusedSizes,
    ::testing::Values(RefusedSize{"ZeroWidth", {0, 10}}, RefusedSize{"ZeroHeight", {10, 0}},
                      RefusedSize{"NegativeWidth", {-5, 10}}, RefusedSize{"NegativeHeight", {10, -1}},
                      RefusedSize{"BytesOverflow", {INT32_MAX, INT32_MAX}},
                      RefusedSize{"TooLargeToHold", {100000, 100000}},
                      RefusedSize{"JustOverTheLimit", {16384, 32768}}),
    [](const ::testing::TestParamInfo<RefusedSize>& info) { return info.param.name; });

// 3 x 2 pixels take 24 bytes. The limit is inclusive: 400 bytes fit in 400 and not in 399.
TEST(PixelBufferBytes, CountsFourBytesPerPixelUpToTheLimit) {
    EXPECT_EQ(PixelBufferBytes({3, 2}, 1000), std::optional<std::size_t>(24));
    EXPECT_EQ(PixelBufferBytes({10, 10}, 400), std::optional<std::size_t>(400));
    EXPECT_FALSE(PixelBufferBytes({10, 10}, 399));
}

TEST(PixelCanvas, ReadsBottomRowFirstInBlueGreenRedOrderWithPaddedRows) {
    PixelCanvas canvas;
    ASSERT_TRUE(canvas.SelectNewBitmap({3, 2}));
    ASSERT_TRUE(canvas.AddDrawing([](cairo_t* cr, const PixelRect&) {
        // Top row: red, green, blue. Bottom row: white, black, grey.
        const double colours[2][3][3] = {{{1, 0, 0}, {0, 1, 0}, {0, 0, 1}}, {{1, 1, 1}, {0, 0, 0}, {0.5, 0.5, 0.5}}};
        for (int y = 0; y < 2; ++y) {
            for (int x = 0; x < 3; ++x) {
                cairo_set_source_rgb(cr, colours[y][x][0], colours[y][x][1], colours[y][x][2]);
                cairo_rectangle(cr, x, y, 1, 1);
                cairo_fill(cr);
            }
        }
    }));
    const std::vector<std::uint8_t> pixels = ReadAll(canvas);
    ASSERT_EQ(pixels.size(), 24u);  // stride 12: nine bytes of pixels, three of padding
    // A level of 0.5 is stored as 0x80, and the red pixel that opens the top row reads 0, 0, 0xFF.
    const std::vector<std::uint8_t> bottom{0xFF, 0xFF, 0xFF, 0, 0, 0, 0x80, 0x80, 0x80, 0, 0, 0};
    const std::vector<std::uint8_t> top{0, 0, 0xFF, 0, 0xFF, 0, 0xFF, 0, 0, 0, 0, 0};
    EXPECT_EQ(std::vector<std::uint8_t>(pixels.begin(), pixels.begin() + 12), bottom);
    EXPECT_EQ(std::vector<std::uint8_t>(pixels.begin() + 12, pixels.end()), top);
}

TEST(PixelCanvas, ANewBitmapStartsBlack) {
    PixelCanvas canvas;
    ASSERT_TRUE(canvas.SelectNewBitmap({2, 2}));
    const std::vector<std::uint8_t> pixels = ReadAll(canvas);
    for (std::size_t row = 0; row < 2; ++row) {
        for (std::size_t i = 0; i < 6; ++i) EXPECT_EQ(pixels[row * 8 + i], 0) << "byte " << i << " of row " << row;
    }
}

TEST(PixelCanvas, ReadsNoMoreLinesThanAsked) {
    PixelCanvas canvas;
    ASSERT_TRUE(canvas.SelectNewBitmap({1, 3}));
    // Three lines of 4 bytes, of which two are asked for: bytes 8 to 11 have to keep the filling.
    std::vector<std::uint8_t> pixels(12, 0xAA);
    canvas.ReadPixels(HeaderFor(1, 3), pixels.data(), 2);
    EXPECT_EQ(pixels[8], 0xAA);  // the third line was not asked for
    EXPECT_EQ(pixels[4], 0);
}

TEST(PixelCanvas, EveryRowOfATallBandLandsInItsLineOnce) {
    // 1,000 rows: one band, converted in parts on several threads.
    const int32_t width = 5, height = 1000;
    PixelCanvas canvas;
    ASSERT_TRUE(canvas.SelectNewBitmap({width, height}));
    // 7 and 251 have no common factor, so 251 rows in succession have different greys, and a part
    // shifted by fewer rows shows up. Dividing by 255 and painting gives the same byte back.
    const auto grey_of = [](int32_t row) { return static_cast<std::uint8_t>(row * 7 % 251); };
    ASSERT_TRUE(canvas.AddDrawing([&](cairo_t* cr, const PixelRect&) {
        for (int32_t y = 0; y < height; ++y) {
            const double level = grey_of(y) / 255.0;
            cairo_set_source_rgb(cr, level, level, level);
            cairo_rectangle(cr, 0, y, width, 1);
            cairo_fill(cr);
        }
    }));
    const std::vector<std::uint8_t> pixels = ReadAll(canvas);
    const std::size_t stride = StrideOf(width);
    for (int32_t line = 0; line < height; ++line) {
        const int32_t row = height - 1 - line;
        for (std::size_t i = 0; i < stride; ++i) {
            // Five pixels are 15 bytes of the 16 in a line; the last one must be written as 0 over
            // the 0xAA.
            const std::uint8_t expected = i < 3u * width ? grey_of(row) : 0;
            ASSERT_EQ(pixels[static_cast<std::size_t>(line) * stride + i], expected) << "byte " << i << " of row " << row;
        }
    }
}

TEST(PixelCanvas, BandsAreClearedUnlessTheFirstDrawingCoversThem) {
    // Bands of 7 rows. A first drawing that does not cover paints white in
    // the first band only: the bands after it must not keep that white.
    for (const PixelCanvas::Cover covers : {PixelCanvas::Cover::Part, PixelCanvas::Cover::Whole}) {
        const bool whole = covers == PixelCanvas::Cover::Whole;
        PixelCanvas canvas(7);
        ASSERT_TRUE(canvas.SelectNewBitmap({4, 40}));
        int bands = 0;
        ASSERT_TRUE(canvas.AddDrawing(
            [&](cairo_t* cr, const PixelRect&) {
                // Without cover, calls after the first leave at once and depend on the canvas
                // having cleared the band. The covering case paints each band, as its promise to
                // the canvas requires.
                if (bands++ > 0 && !whole) return;
                cairo_set_source_rgb(cr, 1, 1, 1);
                cairo_paint(cr);
            },
            covers));
        ASSERT_TRUE(canvas.AddDrawing([](cairo_t* cr, const PixelRect&) {
            cairo_set_source_rgb(cr, 0, 0, 1);
            cairo_rectangle(cr, 0, 1, 4, 1);
            cairo_fill(cr);
        }));
        const std::vector<std::uint8_t> pixels = ReadAll(canvas);
        const std::size_t stride = StrideOf(4);
        for (int32_t row = 0; row < 40; ++row) {
            const std::uint8_t* line = pixels.data() + static_cast<std::size_t>(39 - row) * stride;
            const bool white = whole || row < 7;
            // Row 1 is blue in both cases, since the second drawing comes after the white.
            // Elsewhere the three bytes agree: 0xFF in a white row, 0 in a cleared one.
            const std::uint8_t blue = row == 1 || white ? 0xFF : 0;
            const std::uint8_t green_red = row != 1 && white ? 0xFF : 0;
            const char* kind = whole ? "covering" : "not covering";
            EXPECT_EQ(line[0], blue) << "row " << row << ", " << kind;
            EXPECT_EQ(line[1], green_red) << "row " << row << ", " << kind;
            EXPECT_EQ(line[2], green_red) << "row " << row << ", " << kind;
        }
    }
}

TEST(PixelCanvas, SmallBandsGiveTheSamePictureAsOneBand) {
    PixelCanvas whole;
    PixelCanvas banded(7);
    ASSERT_TRUE(whole.SelectNewBitmap({37, 29}));
    ASSERT_TRUE(banded.SelectNewBitmap({37, 29}));
    int bands = 0;
    ASSERT_TRUE(whole.AddDrawing([](cairo_t* cr, const PixelRect&) { PaintScene(cr); }));
    ASSERT_TRUE(banded.AddDrawing([&bands](cairo_t* cr, const PixelRect&) {
        ++bands;
        PaintScene(cr);
    }));
    // cairo may antialias an edge a little differently under another clip;
    // a band drawn in the wrong place differs by whole colours.
    const std::vector<std::uint8_t> in_bands = ReadAll(banded);
    const std::vector<std::uint8_t> in_one = ReadAll(whole);
    // 37 columns in bands of 7 make 6 and 29 rows make 5. The count is complete here because
    // ReadAll has run.
    EXPECT_EQ(bands, 6 * 5);
    ASSERT_EQ(in_bands.size(), in_one.size());
    for (std::size_t i = 0; i < in_one.size(); ++i) {
        ASSERT_NEAR(in_bands[i], in_one[i], 24) << "byte " << i;
    }
}

TEST(PixelCanvas, PaintsWhenReadIntoOneBandSurfaceWhateverThePageSize) {
    const struct {
        const char* name;
        PixelSize size;
    } tall[] = {{"page of 200 columns", {200, 100000}}, {"page of 800 columns", {800, 400000}},
                {"page of 2000 columns", {2000, 60000}}};
    for (const auto& c : tall) {
        PixelCanvas canvas;
        ASSERT_TRUE(canvas.SelectNewBitmap(c.size)) << c.name;
        EXPECT_LE(canvas.BandSurfaceBytes(), PixelCanvas::kMaxBandBytes) << c.name;
        // The lower bound matters too: smaller bands would repeat the drawings more often for the
        // same page.
        EXPECT_GE(canvas.BandSurfaceBytes(), PixelCanvas::kMaxBandBytes / 2) << c.name;
    }
    PixelCanvas short_page;
    ASSERT_TRUE(short_page.SelectNewBitmap({40, 30}));
    // A page smaller than a band gets a surface of its own size: 40 * 30 * 4 = 4800 bytes.
    EXPECT_EQ(short_page.BandSurfaceBytes(), 40u * 30 * 4);

    // Bands of 10 rows over 300: each painted with the margins the page has
    // around it, from its first row less the overlap.
    PixelCanvas canvas(10);
    ASSERT_TRUE(canvas.SelectNewBitmap({4, 300}));
    std::vector<PixelRect> painted;
    ASSERT_TRUE(canvas.AddDrawing([&painted](cairo_t*, const PixelRect& band) { painted.push_back(band); }));
    EXPECT_TRUE(painted.empty());  // nothing is painted before the read
    ReadAll(canvas);
    ASSERT_EQ(painted.size(), 30u);
    for (std::size_t i = 0; i < painted.size(); ++i) {
        const int32_t top = static_cast<int32_t>(i) * 10;
        // The overlap is cut off at the page's ends: band 0 starts at row 0 and band 29 ends at
        // 300. The index stands for the band because the list is in the order of painting.
        EXPECT_EQ(painted[i].y, std::max(0, top - PixelCanvas::kBandOverlap)) << "band " << i;
        EXPECT_EQ(painted[i].y + painted[i].height, std::min(300, top + 10 + PixelCanvas::kBandOverlap))
            << "band " << i;
        EXPECT_EQ(painted[i].width, 4) << "band " << i;
    }
}

// A read into a header of another shape than the bitmap's, in bands that
// are painted while the ones before are converted (16 x 16 pixels: 4 x 3 of
// them over 40 x 50) or in one band.
struct ReadShape {
    const char* name;
    int32_t header_width;
    int32_t header_height;  // negative: top-down
    int32_t lines;
};

void PrintTo(const ReadShape& row, std::ostream* out) { *out << row.name; }

class ReadShapes : public ::testing::TestWithParam<std::tuple<ReadShape, int32_t>> {};

TEST_P(ReadShapes, EveryLineHoldsItsRowOrBlackAndNothingBeyondIsWritten) {
    const auto& [shape, band_extent] = GetParam();
    constexpr int32_t kWidth = 40, kHeight = 50;
    // Red tells the row and blue the column: a pixel from the wrong band,
    // surface or line has the wrong pair.
    const auto red_of = [](int32_t row) { return static_cast<std::uint8_t>(5 * row + 3); };
    // Row 49 gives 248 and column 39 gives 235, so both fit a byte. Neither formula gives 0 or
    // 0xAA, which stand for black and for a byte not written.
    const auto blue_of = [](int32_t column) { return static_cast<std::uint8_t>(6 * column + 1); };
    PixelCanvas canvas(band_extent);
    ASSERT_TRUE(canvas.SelectNewBitmap({kWidth, kHeight}));
    ASSERT_TRUE(canvas.AddDrawing([&](cairo_t* cr, const PixelRect&) {
        // Adding lets the blue columns join the red rows instead of painting over them. It needs a
        // black start, which the canvas gives a first drawing that does not claim to cover the
        // band.
        cairo_set_operator(cr, CAIRO_OPERATOR_ADD);
        for (int32_t y = 0; y < kHeight; ++y) {
            cairo_set_source_rgb(cr, red_of(y) / 255.0, 0, 0);
            cairo_rectangle(cr, 0, y, kWidth, 1);
            cairo_fill(cr);
        }
        for (int32_t x = 0; x < kWidth; ++x) {
            cairo_set_source_rgb(cr, 0, 0, blue_of(x) / 255.0);
            cairo_rectangle(cr, x, 0, 1, kHeight);
            cairo_fill(cr);
        }
    }));
    // Made with a positive height and given its sign afterwards. The buffer is as tall as the
    // header, so lines past those asked for can be checked too.
    BitmapInfoHeader header = HeaderFor(shape.header_width, std::abs(shape.header_height));
    header.biHeight = shape.header_height;
    const int32_t header_rows = std::abs(shape.header_height);
    const std::size_t stride = StrideOf(shape.header_width);
    std::vector<std::uint8_t> pixels(stride * static_cast<std::size_t>(header_rows), 0xAA);
    canvas.ReadPixels(header, pixels.data(), shape.lines);

    for (int32_t line = 0; line < header_rows; ++line) {
        const int32_t row = shape.header_height > 0 ? header_rows - 1 - line : line;
        // No more lines are written than asked for, than the header has or
        // than the bitmap has rows.
        const bool asked = line < std::min({shape.lines, header_rows, kHeight});
        for (std::size_t i = 0; i < stride; ++i) {
            const auto column = static_cast<int32_t>(i / 3);
            std::uint8_t expected = 0xAA;
            // A byte is the pixel's own, black for padding and for rows or columns the bitmap
            // lacks, or still 0xAA in a line not written. A header 30 wide has 90 bytes of pixels
            // and 2 of padding.
            if (asked && row < kHeight && column < kWidth && i < 3u * shape.header_width) {
                expected = i % 3 == 0 ? blue_of(column) : i % 3 == 2 ? red_of(row) : 0;
            } else if (asked) {
                expected = 0;
            }
            ASSERT_EQ(pixels[static_cast<std::size_t>(line) * stride + i], expected)
                << "byte " << i << " of line " << line << " (row " << row << ")";
        }
    }
}

INSTANTIATE_TEST_SUITE_P(
    Shapes, ReadShapes,
    ::testing::Combine(::testing::Values(ReadShape{"BottomUp", 40, 50, 50}, ReadShape{"TopDown", 40, -50, 50},
                                         ReadShape{"FewerLinesThanRows", 40, 50, 20},
                                         ReadShape{"TopDownFewerLines", 40, -50, 20},
                                         ReadShape{"HeaderTallerThanTheBitmap", 40, 70, 70},
                                         ReadShape{"TopDownHeaderTaller", 40, -70, 70},
                                         ReadShape{"HeaderWiderThanTheBitmap", 45, 50, 50},
                                         ReadShape{"HeaderNarrowerThanTheBitmap", 30, 50, 50}),
                       ::testing::Values(16, PixelCanvas::kDefaultBandExtent)),
    [](const ::testing::TestParamInfo<std::tuple<ReadShape, int32_t>>& info) {
        // Each shape runs with two band extents, so the ending keeps the test names unique, as
        // GoogleTest requires.
        return std::string(std::get<0>(info.param).name) +
               (std::get<1>(info.param) == PixelCanvas::kDefaultBandExtent ? "InOneBand" : "InBands");
    });

TEST(PixelCanvas, ANewBitmapForgetsTheEarlierDrawings) {
    PixelCanvas canvas;
    ASSERT_TRUE(canvas.SelectNewBitmap({2, 2}));
    ASSERT_TRUE(canvas.AddDrawing([](cairo_t* cr, const PixelRect&) {
        cairo_set_source_rgb(cr, 1, 1, 1);
        cairo_paint(cr);
    }));
    // The same size again, so a canvas that dropped its drawings just on a change of size would
    // still read white.
    ASSERT_TRUE(canvas.SelectNewBitmap({2, 2}));
    for (const std::uint8_t byte : ReadAll(canvas)) EXPECT_EQ(byte, 0);
}

TEST(PixelCanvas, DrawsBeyondTheCairoSurfaceLimit) {
    constexpr int32_t kHeight = PixelCanvas::kCairoSurfaceLimit + 1000;
    PixelCanvas canvas;
    ASSERT_TRUE(canvas.SelectNewBitmap({2, kHeight}));
    ASSERT_TRUE(canvas.AddDrawing([](cairo_t* cr, const PixelRect&) {
        cairo_set_source_rgb(cr, 0, 0, 1);
        // One blue pixel at the far end of the page: drawn at a wrong offset, it would miss the
        // first line of the buffer.
        cairo_rectangle(cr, 0, kHeight - 1, 1, 1);
        cairo_fill(cr);
    }));
    std::vector<std::uint8_t> pixels(8 * static_cast<std::size_t>(kHeight));
    canvas.ReadPixels(HeaderFor(2, kHeight), pixels.data(), kHeight);
    // The page's last row is the first row of the picture.
    EXPECT_EQ(pixels[0], 0xFF);
    EXPECT_EQ(pixels[3], 0);
}

}  // namespace
}  // namespace vellis::native
