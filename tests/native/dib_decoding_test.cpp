// The host's reading of device-independent bitmaps, for pictures from any
// plug-in: bit depths, palettes, row order and refused blocks.
#include "tools/vellis/picture.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace vellis::cli {
namespace {

// Builds bitmap headers and pixel blocks by hand, opens them with DibRows and compares the pixels
// it gives back, or checks that Open refuses the block with an error text. Header() fills the 40
// bytes of a BITMAPINFOHEADER, in which a negative height means that the top row is stored first.
// Pixel() reads a row in both colour orders, so the tests that use it cover the two together.
std::vector<uint8_t> Header(int32_t width, int32_t height, uint16_t bits, uint32_t colours = 0) {
    std::vector<uint8_t> header(40, 0);
    // Copies the value in the machine's byte order, which matches the format's on a little-endian
    // machine.
    auto put32 = [&](std::size_t at, uint32_t v) { std::memcpy(&header[at], &v, 4); };
    put32(0, 40);
    put32(4, static_cast<uint32_t>(width));
    // A height of -2 is stored as 0xFFFFFFFE, the same 32 bits as the signed value.
    put32(8, static_cast<uint32_t>(height));
    header[12] = 1;
    // Only the low byte of the 16-bit field is written; the high byte stays 0, so depths up to 255
    // fit.
    header[14] = static_cast<uint8_t>(bits);
    // In this format a count of 0 stands for the full palette of the bit depth.
    put32(32, colours);
    return header;
}

// The pixel as red, green, blue; the picture's rows read in both orders
// must agree.
std::vector<int> Pixel(const DibRows& picture, int x, int y) {
    // Both rows are in use at once, so each needs its own scratch buffer; with a shared one the
    // second call could overwrite the first row.
    std::vector<uint8_t> rgb_scratch, bgr_scratch;
    const uint8_t* rgb = picture.Row(y, PixelOrder::Rgb, rgb_scratch) + 3 * x;
    const uint8_t* bgr = picture.Row(y, PixelOrder::Bgr, bgr_scratch) + 3 * x;
    EXPECT_EQ((std::vector<int>{rgb[0], rgb[1], rgb[2]}), (std::vector<int>{bgr[2], bgr[1], bgr[0]}));
    return {rgb[0], rgb[1], rgb[2]};
}

TEST(DibDecoding, TwentyFourBitBottomUpWithPadding) {
    // 3 x 2: bottom row first, blue-green-red, each row padded to 12 bytes.
    const std::vector<uint8_t> header = Header(3, 2, 24);
    const std::vector<uint8_t> pixels = {3, 2, 1, 6, 5, 4, 9, 8, 7, 0, 0, 0,  // bottom row
                                         30, 20, 10, 60, 50, 40, 90, 80, 70, 0, 0, 0};
    DibRows picture;
    std::string error;
    ASSERT_TRUE(picture.Open(header.data(), header.size(), pixels.data(), pixels.size(), error)) << error;
    EXPECT_EQ(picture.width(), 3);
    EXPECT_EQ(picture.height(), 2);
    // Row 0 is the top of the picture and therefore the second stored row: its bytes 30, 20, 10
    // are blue, green, red and read as 10, 20, 30.
    EXPECT_EQ(Pixel(picture, 0, 0), (std::vector<int>{10, 20, 30}));
    EXPECT_EQ(Pixel(picture, 2, 0), (std::vector<int>{70, 80, 90}));
    EXPECT_EQ(Pixel(picture, 0, 1), (std::vector<int>{1, 2, 3}));
}

// Rows of every width up to a few vector steps and a long one: each RGB row
// is its BGR row with the outer bytes of every pixel exchanged, and nothing
// is written past the row's end.
TEST(DibDecoding, TwentyFourBitRowsSwappedToRgbAtAnyWidth) {
    std::vector<int32_t> widths;
    for (int32_t width = 1; width <= 40; ++width) widths.push_back(width);
    widths.push_back(924);
    for (const int32_t width : widths) {
        const std::vector<uint8_t> header = Header(width, 1, 24);
        const std::size_t bytes = 3 * static_cast<std::size_t>(width);
        // Rounds the row up to a multiple of 4 bytes: width 3 needs 9 bytes and takes 12, width 4
        // needs 12 and takes 12.
        std::vector<uint8_t> pixels((bytes + 3) / 4 * 4);
        for (std::size_t i = 0; i < pixels.size(); ++i) pixels[i] = static_cast<uint8_t>(i * 7 + 1);
        DibRows picture;
        std::string error;
        ASSERT_TRUE(picture.Open(header.data(), header.size(), pixels.data(), pixels.size(), error)) << error;
        // CopyRow gets a bare pointer and no size, so the 16 bytes behind the row serve as a
        // guard: they must still hold 0xEE afterwards.
        std::vector<uint8_t> out(bytes + 16, 0xEE);
        picture.CopyRow(0, PixelOrder::Rgb, out.data());
        for (std::size_t x = 0; x < bytes; x += 3) {
            ASSERT_EQ((std::vector<int>{out[x], out[x + 1], out[x + 2]}),
                      (std::vector<int>{pixels[x + 2], pixels[x + 1], pixels[x]}))
                << "width " << width << ", pixel " << x / 3;
        }
        for (std::size_t x = bytes; x < out.size(); ++x) ASSERT_EQ(out[x], 0xEE) << "width " << width;
    }
}

TEST(DibDecoding, TopDownThirtyTwoBit) {
    // With a height of -2 the first stored pixel is row 0. The fourth byte of each pixel plays no
    // part in the colour.
    const std::vector<uint8_t> header = Header(1, -2, 32);
    const std::vector<uint8_t> pixels = {3, 2, 1, 0, 6, 5, 4, 0};
    DibRows picture;
    std::string error;
    ASSERT_TRUE(picture.Open(header.data(), header.size(), pixels.data(), pixels.size(), error)) << error;
    EXPECT_EQ(Pixel(picture, 0, 0), (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(Pixel(picture, 0, 1), (std::vector<int>{4, 5, 6}));
}

TEST(DibDecoding, PalettePictures) {
    struct Case {
        uint16_t bits;
        // The leftmost pixel sits in the highest bits: 0x60 is 0110 0000, whose first four bits
        // are the indexes 0, 1, 1, 0, and 0x01 0x10 holds the same as four half bytes. Each row is
        // padded to 4 bytes.
        std::vector<uint8_t> row;  // one row of 4 pixels with indexes 0, 1, 1, 0
    } cases[] = {{1, {0x60, 0, 0, 0}}, {4, {0x01, 0x10, 0, 0}}, {8, {0, 1, 1, 0}}};
    for (const Case& c : cases) {
        std::vector<uint8_t> header = Header(4, 1, c.bits, 2);
        // A palette entry is blue, green, red and an unused byte, so 0, 0, 255, 0 is red.
        const uint8_t palette[] = {0, 0, 255, 0, 255, 0, 0, 0};  // red, blue
        header.insert(header.end(), palette, palette + sizeof palette);
        DibRows picture;
        std::string error;
        ASSERT_TRUE(picture.Open(header.data(), header.size(), c.row.data(), c.row.size(), error))
            << c.bits << ": " << error;
        EXPECT_EQ(Pixel(picture, 0, 0), (std::vector<int>{255, 0, 0})) << c.bits;
        EXPECT_EQ(Pixel(picture, 1, 0), (std::vector<int>{0, 0, 255})) << c.bits;
        EXPECT_EQ(Pixel(picture, 2, 0), (std::vector<int>{0, 0, 255})) << c.bits;
        EXPECT_EQ(Pixel(picture, 3, 0), (std::vector<int>{255, 0, 0})) << c.bits;
    }
}

TEST(DibDecoding, RefusesWhatItCannotRead) {
    struct Case {
        const char* name;
        std::vector<uint8_t> header;
        // The size Open is told, not the size of the buffer; it must not exceed the 100 bytes
        // allocated below. The 3 x 2 case needs two rows of 12 bytes, so 23 is one byte short.
        std::size_t pixel_bytes;
    } cases[] = {
        {"short header", std::vector<uint8_t>(20, 0), 100},
        {"no width", Header(0, 2, 24), 100},
        {"no height", Header(2, 0, 24), 100},
        {"16 bits", Header(2, 2, 16), 100},
        {"pixel block too small", Header(3, 2, 24), 23},
        {"palette missing", Header(2, 2, 8, 256), 100},
    };
    const std::vector<uint8_t> pixels(100, 0);
    for (const Case& c : cases) {
        DibRows picture;
        std::string error;
        EXPECT_FALSE(picture.Open(c.header.data(), c.header.size(), pixels.data(), c.pixel_bytes, error))
            << c.name;
        EXPECT_FALSE(error.empty()) << c.name;
    }
}

}  // namespace
}  // namespace vellis::cli
