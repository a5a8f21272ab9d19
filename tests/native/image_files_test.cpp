// The image files the command writes from a DIB: PNG at every compression
// level, on one thread and on several (the picture spans several compressed
// pieces), read back with libpng; BMP files, whose rows are the DIB's own
// when it is 24-bit bottom-up.
#include "tools/vellis/image_files.h"

#include <png.h>
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

#include "render/dib_layout.h"
#include "tests/support/temp_folder.h"

namespace vellis::cli {
namespace {

// A bottom-up 24-bit DIB whose pixels encode their place, with runs of flat
// colour as pages have them.
struct Dib {
    std::vector<uint8_t> header;
    std::vector<uint8_t> pixels;
    // Opened on the buffers of the two vectors above. Moving a Dib leaves those buffers at their
    // addresses; a copy would get new ones.
    DibRows view;
};

// The count of rows in memory is height; signed_height goes into the header and is negative for a
// top-down picture, so the two must agree in size. Rows are filled in memory order, which makes
// row 0 the bottom one of a bottom-up picture.
Dib MakeDib(int32_t width, int32_t height, int32_t signed_height, uint16_t bits) {
    Dib dib;
    const BitmapInfoHeader header = MakeDibHeader(width, signed_height);
    dib.header.resize(sizeof header);
    std::memcpy(dib.header.data(), &header, sizeof header);
    // Byte 14 of the header is the low byte of the bit count, after three 4-byte fields and the
    // 2-byte plane count. Both depths used here, 24 and 32, fit in it.
    dib.header[14] = static_cast<uint8_t>(bits);
    const std::size_t stride = *DibRowBytes(width, bits);
    // Row padding, and the fourth byte of a 32-bit pixel, keep this zero.
    dib.pixels.assign(stride * height, 0);
    for (int32_t row = 0; row < height; ++row) {
        for (int32_t x = 0; x < width; ++x) {
            uint8_t* p = &dib.pixels[row * stride + x * (bits / 8)];
            // Seven white rows, then fourteen patterned ones: rows 0 to 6 are flat, 7 to 20 are
            // not, 21 to 27 are again.
            const bool flat = (row / 7) % 3 == 0;
            // The cast wraps at 256: x = 40 in row 7 gives 287, stored as 31.
            p[0] = flat ? 255 : static_cast<uint8_t>(x * 7 + row);
            p[1] = flat ? 255 : static_cast<uint8_t>(row * 3);
            p[2] = flat ? 255 : static_cast<uint8_t>(x ^ row);
        }
    }
    std::string error;
    // An ASSERT would not compile here, as it returns without a value from a function that must
    // give a Dib.
    EXPECT_TRUE(dib.view.Open(dib.header.data(), dib.header.size(), dib.pixels.data(), dib.pixels.size(), error))
        << error;
    return dib;
}

// Rows from the top down, three bytes a pixel and no padding, the same packing ReadPng gives, so
// the two vectors compare directly. Each row is copied out before scratch is handed to the next
// call.
std::vector<uint8_t> ExpectedRgb(const DibRows& view) {
    std::vector<uint8_t> rgb, scratch;
    for (int32_t y = 0; y < view.height(); ++y) {
        const uint8_t* row = view.Row(y, PixelOrder::Rgb, scratch);
        rgb.insert(rgb.end(), row, row + 3 * static_cast<std::size_t>(view.width()));
    }
    return rgb;
}

ImageSettings Png(int compression, unsigned threads) {
    ImageSettings settings;
    settings.png_compression = compression;
    settings.threads = threads;
    return settings;
}

// An empty result means that reading failed. When even the PNG's header cannot be read, width and
// height keep the caller's values.
std::vector<uint8_t> ReadPng(const std::string& path, int32_t& width, int32_t& height) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    std::vector<uint8_t> rgb;
    if (!png_image_begin_read_from_file(&image, path.c_str())) return rgb;
    // Must be set between the two read calls: the first fills in the file's own format, and
    // PNG_IMAGE_SIZE and the second go by this one. The row stride of 0 below asks for packed
    // rows.
    image.format = PNG_FORMAT_RGB;
    rgb.resize(PNG_IMAGE_SIZE(image));
    if (!png_image_finish_read(&image, nullptr, rgb.data(), 0, nullptr)) rgb.clear();
    width = static_cast<int32_t>(image.width);
    height = static_cast<int32_t>(image.height);
    png_image_free(&image);
    return rgb;
}

// A file that cannot be opened gives an empty vector. The stream buffer iterators take every byte
// as it is, whitespace included.
std::vector<uint8_t> FileBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

TEST(PngFiles, EveryLevelOnOneThreadAndOnSeveralGivesThePixels) {
    const testing::TempFolder folder;
    // 1,200 rows of 3 * 301 + 1 bytes: a little over one compressed piece.
    const Dib dib = MakeDib(301, 1200, 1200, 24);
    // One expectation serves all the cases, since neither level nor thread count may change a
    // pixel. Each case overwrites the same file.
    const std::vector<uint8_t> expected = ExpectedRgb(dib.view);
    const struct {
        const char* name;
        int compression;
        unsigned threads;
    } cases[] = {{"stored", 0, 1}, {"fastest", 1, 1}, {"fastest on four threads", 1, 4},
                 {"smallest", 9, 1}, {"smallest on three threads", 9, 3}, {"default on two threads", 6, 2}};
    for (const auto& c : cases) {
        const std::string path = (folder.path() / "out.png").string();
        std::string error;
        ASSERT_TRUE(WriteImage(dib.view, Png(c.compression, c.threads), path, error)) << c.name << ": " << error;
        int32_t width = 0, height = 0;
        EXPECT_EQ(ReadPng(path, width, height), expected) << c.name;
        EXPECT_EQ(width, 301) << c.name;
        EXPECT_EQ(height, 1200) << c.name;
    }
}

// The tall picture has 40,000 rows of 3 * 64 + 1 bytes, 7,720,000 in all, about seven times the
// test above. The other has three short rows, far less work than the eight threads asked for.
TEST(PngFiles, TallPicturesInManyPiecesAndOtherDepths) {
    const testing::TempFolder folder;
    const struct {
        const char* name;
        Dib dib;
    } cases[] = {{"many pieces on eight threads", MakeDib(64, 40000, 40000, 24)},
                 {"top-down 32 bits", MakeDib(5, 3, -3, 32)}};
    for (const auto& c : cases) {
        const std::string path = (folder.path() / "out.png").string();
        std::string error;
        ASSERT_TRUE(WriteImage(c.dib.view, Png(1, 8), path, error)) << c.name << ": " << error;
        int32_t width = 0, height = 0;
        EXPECT_EQ(ReadPng(path, width, height), ExpectedRgb(c.dib.view)) << c.name;
    }
}

TEST(PngFiles, HigherLevelsMakeSmallerFiles) {
    const testing::TempFolder folder;
    const Dib dib = MakeDib(200, 600, 600, 24);
    std::uintmax_t sizes[2] = {};
    for (int i = 0; i < 2; ++i) {
        const std::string path = (folder.path() / ("out" + std::to_string(i) + ".png")).string();
        std::string error;
        ASSERT_TRUE(WriteImage(dib.view, Png(i == 0 ? 0 : 9, 1), path, error)) << error;
        sizes[i] = std::filesystem::file_size(path);
    }
    // Stored, the picture takes at least 600 * 601 = 360,600 bytes, so level 9 must save a quarter
    // of that or more. Multiplying before dividing keeps the integer bound from becoming zero.
    EXPECT_LT(sizes[1], sizes[0] * 3 / 4);
}

// The bytes of the BMP file written from the picture.
std::vector<uint8_t> BmpBytes(const DibRows& picture) {
    const testing::TempFolder folder;
    const std::string path = (folder.path() / "out.bmp").string();
    std::string error;
    EXPECT_TRUE(WriteImage(picture, ImageSettings{ImageFormat::Bmp, std::nullopt}, path, error)) << error;
    // The bytes are read before the folder goes out of scope.
    return FileBytes(path);
}

TEST(BmpFiles, TwentyFourBitBottomUpRowsAreWrittenAsTheyAre) {
    const Dib dib = MakeDib(5, 4, 4, 24);
    const std::vector<uint8_t> bytes = BmpBytes(dib.view);
    // A BMP file starts with a 14-byte file header and a 40-byte info header, 54 in all. Rows of 5
    // pixels take 15 bytes, padded to 16, so four rows make 64 and the file 118. A wrong size must
    // stop the test, as the ranges below rely on it.
    ASSERT_EQ(bytes.size(), 54 + dib.pixels.size());
    EXPECT_EQ(std::vector<uint8_t>(bytes.begin() + 54, bytes.end()), dib.pixels);
    // Sixteen bytes of the info header: its size, width, height, planes and bit count. The fields
    // after them are not compared.
    EXPECT_EQ(std::vector<uint8_t>(bytes.begin() + 14, bytes.begin() + 30),
              std::vector<uint8_t>(dib.header.begin(), dib.header.begin() + 16));
}

TEST(BmpFiles, OtherLayoutsAreConvertedToTwentyFourBitBottomUp) {
    const Dib top_down = MakeDib(5, 4, -4, 32);
    // Gives only the expected size of the pixel data; its pixels are not compared.
    const Dib same_as_bmp = MakeDib(5, 4, 4, 24);
    const std::vector<uint8_t> bytes = BmpBytes(top_down.view);
    ASSERT_EQ(bytes.size(), 54 + same_as_bmp.pixels.size());
    // Row y from the top of the top-down picture is stored last-but-y.
    for (int32_t y = 0; y < 4; ++y) {
        std::vector<uint8_t> scratch;
        const uint8_t* rgb = top_down.view.Row(y, PixelOrder::Rgb, scratch);
        // With 16-byte rows, the top row, y = 0, starts at 54 + 3 * 16 = 102, and the bottom row
        // at 54.
        const uint8_t* stored = &bytes[54 + (3 - y) * 16];
        for (int x = 0; x < 5; ++x) {
            // BMP stores blue first and the row read above has red first, so the outer two bytes
            // of each pixel change places.
            EXPECT_EQ(stored[3 * x], rgb[3 * x + 2]) << "row " << y << " column " << x;
            EXPECT_EQ(stored[3 * x + 2], rgb[3 * x]) << "row " << y << " column " << x;
        }
    }
}

}  // namespace
}  // namespace vellis::cli
