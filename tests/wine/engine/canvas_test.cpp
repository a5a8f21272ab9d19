// The GDI canvas: bitmaps selected into a memory context, and the pixel read
// in the 24-bit bottom-up layout.
#include <windows.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "render/dib_layout.h"
#include "render/mshtml/gdi_tally.h"
#include "render/page_rasteriser.h"
#include "tests/wine/engine/fake_engine_fixture.h"

namespace vellis::testing {
namespace {

// Describes a 24-bit uncompressed bitmap: a 40-byte header, one plane, and a positive height,
// which means the bottom row comes first.
BitmapInfoHeader Header24(int32_t width, int32_t height) {
    return BitmapInfoHeader{40, width, height, 1, 24, 0, 0, 0, 0, 0, 0};
}

// Bytes per row with padding: 5 pixels take 15 bytes and are padded to 16. The result of DibStride
// is used unchecked, so pass only widths for which it has a value.
int32_t Stride(int32_t width) { return static_cast<int32_t>(*DibStride(width)); }

// A pixel with its members in the order the bytes have in memory.
struct Bgr {
    uint8_t blue, green, red;
    bool operator==(const Bgr& other) const {
        return blue == other.blue && green == other.green && red == other.red;
    }
};

// The casts make googletest print numbers; a uint8_t would be written as a character.
std::ostream& operator<<(std::ostream& out, const Bgr& pixel) {
    return out << "(b " << int(pixel.blue) << ", g " << int(pixel.green) << ", r " << int(pixel.red) << ")";
}

// Row 0 is the bottom of the picture. For width 5, row 1 and column 4 the offset is 1 * 16 + 4 * 3
// = 28. Nothing is range checked, so the row and column must lie within the buffer.
Bgr PixelAt(const std::vector<uint8_t>& pixels, int32_t width, int32_t row_from_bottom, int32_t column) {
    const uint8_t* at = pixels.data() + row_from_bottom * Stride(width) + column * 3;
    return {at[0], at[1], at[2]};
}

// The initialisers run blue, green, red, so red has its 255 last.
const Bgr kRed = {0, 0, 255};
const Bgr kGreen = {0, 255, 0};
const Bgr kBlue = {255, 0, 0};
const Bgr kWhite = {255, 255, 255};
// A fill value that none of the colours above contains, so a byte still holding it was not
// written.
const uint8_t kUntouched = 0xAB;

using GdiCanvas = FakeEngineTest;

// Three one-pixel bands, red at the top: the read gives the bottom row first,
// each pixel blue-green-red, each row padded to a multiple of four bytes.
TEST_F(GdiCanvas, ReadsTheDrawingBottomUpInBlueGreenRed) {
    std::unique_ptr<EngineDocument> document = LoadedDocument("fake: bands=ff0000:1,00ff00:1,0000ff:1");
    ASSERT_NE(document, nullptr);
    std::unique_ptr<Canvas> canvas = CreateCanvas();
    ASSERT_NE(canvas, nullptr);
    ASSERT_TRUE(canvas->SelectNewBitmap({5, 3}));
    document->Draw(*canvas, {5, 3});

    // Width 5 is chosen because its rows need a padding byte; a canvas that packed rows tightly
    // would put the later rows at the wrong place.
    ASSERT_EQ(Stride(5), 16);
    // Eight bytes beyond the picture catch a read that writes too far.
    std::vector<uint8_t> pixels(16 * 3 + 8, kUntouched);
    canvas->ReadPixels(Header24(5, 3), pixels.data(), 3);
    for (int32_t column = 0; column < 5; ++column) {
        EXPECT_EQ(PixelAt(pixels, 5, 0, column), kBlue) << "bottom row, column " << column;
        EXPECT_EQ(PixelAt(pixels, 5, 1, column), kGreen) << "middle row, column " << column;
        EXPECT_EQ(PixelAt(pixels, 5, 2, column), kRed) << "top row, column " << column;
    }
    for (size_t i = 16 * 3; i < pixels.size(); ++i) EXPECT_EQ(pixels[i], kUntouched) << "byte " << i;
}

// The two upper rows are red and the two lower ones blue. Asking for two lines must give the blue
// pair, and byte 2 * 12 = 24, where the third row would start, must keep its fill.
TEST_F(GdiCanvas, ReadsOnlyTheLinesAskedFor) {
    std::unique_ptr<EngineDocument> document = LoadedDocument("fake: bands=ff0000:2,0000ff:2");
    ASSERT_NE(document, nullptr);
    std::unique_ptr<Canvas> canvas = CreateCanvas();
    ASSERT_NE(canvas, nullptr);
    ASSERT_TRUE(canvas->SelectNewBitmap({4, 4}));
    document->Draw(*canvas, {4, 4});
    std::vector<uint8_t> pixels(Stride(4) * 4, kUntouched);
    canvas->ReadPixels(Header24(4, 4), pixels.data(), 2);
    EXPECT_EQ(PixelAt(pixels, 4, 0, 0), kBlue);
    EXPECT_EQ(PixelAt(pixels, 4, 1, 3), kBlue);
    EXPECT_EQ(pixels[Stride(4) * 2], kUntouched);
}

TEST_F(GdiCanvas, NewBitmapReplacesTheSelectedOne) {
    // A band of 100 rows is taller than either bitmap, so every drawn pixel is green.
    std::unique_ptr<EngineDocument> document = LoadedDocument("fake: bands=00ff00:100");
    ASSERT_NE(document, nullptr);
    std::unique_ptr<Canvas> canvas = CreateCanvas();
    ASSERT_NE(canvas, nullptr);
    ASSERT_TRUE(canvas->SelectNewBitmap({5, 3}));
    ASSERT_TRUE(canvas->SelectNewBitmap({7, 2}));
    document->Draw(*canvas, {7, 2});
    // The fake logs the size of the bitmap it draws on, which shows that the second one is
    // selected.
    EXPECT_EQ(FakeCallsStartingWith({"Draw"}), (std::vector<std::string>{"Draw 0,0,7,2 on 7x2"}));
    std::vector<uint8_t> pixels(Stride(7) * 2, kUntouched);
    canvas->ReadPixels(Header24(7, 2), pixels.data(), 2);
    EXPECT_EQ(PixelAt(pixels, 7, 0, 6), kGreen);
}

struct RefusedSize {
    const char* name;
    PixelSize size;
};

// FakeEngineTest is the fixture here, so the parameter comes in through WithParamInterface;
// TestWithParam would bring a second test base class.
class RefusedBitmaps : public FakeEngineTest, public ::testing::WithParamInterface<RefusedSize> {};

// A refused size leaves the earlier bitmap selected, with its picture.
TEST_P(RefusedBitmaps, KeepTheEarlierBitmap) {
    std::unique_ptr<EngineDocument> document = LoadedDocument("fake: bands=0000ff:100");
    ASSERT_NE(document, nullptr);
    std::unique_ptr<Canvas> canvas = CreateCanvas();
    ASSERT_NE(canvas, nullptr);
    ASSERT_TRUE(canvas->SelectNewBitmap({3, 2}));
    document->Draw(*canvas, {3, 2});
    EXPECT_FALSE(canvas->SelectNewBitmap(GetParam().size));
    std::vector<uint8_t> pixels(Stride(3) * 2, kUntouched);
    canvas->ReadPixels(Header24(3, 2), pixels.data(), 2);
    // Read before drawing again, so the blue can come only from the drawing made before the
    // refusal.
    EXPECT_EQ(PixelAt(pixels, 3, 1, 2), kBlue);
    document->Draw(*canvas, {3, 2});
    // The last logged draw still lands on a 3x2 bitmap, so the canvas remains usable.
    EXPECT_EQ(FakeCallsStartingWith({"Draw"}).back(), "Draw 0,0,3,2 on 3x2");
}

// The last size is positive but far too big: at three bytes a pixel it needs 200000 * 600000
// bytes, or 120 billion, well beyond 32 bits.
const RefusedSize kRefusedSizes[] = {
    {"ZeroWidth", {0, 10}},
    {"ZeroHeight", {10, 0}},
    {"NegativeWidth", {-1, 5}},
    {"NegativeHeight", {5, -1}},
    {"TooLargeForThePlatform", {200000, 200000}},
};

INSTANTIATE_TEST_SUITE_P(Cases, RefusedBitmaps, ::testing::ValuesIn(kRefusedSizes),
                         [](const ::testing::TestParamInfo<RefusedSize>& info) { return info.param.name; });

// A canvas starts without a bitmap of its own. Reading then must leave the caller's buffer as it
// was, not fill it with zeros.
TEST_F(GdiCanvas, ReadWithoutABitmapWritesNothing) {
    std::unique_ptr<Canvas> canvas = CreateCanvas();
    ASSERT_NE(canvas, nullptr);
    std::vector<uint8_t> pixels(Stride(2) * 2, kUntouched);
    canvas->ReadPixels(Header24(2, 2), pixels.data(), 2);
    EXPECT_EQ(pixels, std::vector<uint8_t>(Stride(2) * 2, kUntouched));
}

// Wine keeps no count of a process's GDI objects; the engine's owners do.
TEST_F(GdiCanvas, EveryContextAndBitmapIsReleased) {
    // Counts are compared with this starting value, so objects alive before the test do not
    // matter.
    const long before = mshtml::LiveGdiObjects();
    {
        std::unique_ptr<Canvas> canvas = CreateCanvas();
        ASSERT_NE(canvas, nullptr);
        EXPECT_EQ(mshtml::LiveGdiObjects(), before + 2);  // the screen's context and ours
        ASSERT_TRUE(canvas->SelectNewBitmap({20, 10}));
        ASSERT_TRUE(canvas->SelectNewBitmap({30, 10}));
        EXPECT_EQ(mshtml::LiveGdiObjects(), before + 3);  // the first bitmap went with the second
        // A refused size must not leave a half-made bitmap behind; the count after the block would
        // show it.
        EXPECT_FALSE(canvas->SelectNewBitmap({0, 10}));
    }
    EXPECT_EQ(mshtml::LiveGdiObjects(), before);

    // Whole rasterisations, successful and failed, many times over.
    const char* const pages[] = {"fake: scroll=300x200\n<html></html>", "fake: scroll=0x200\n<html></html>",
                                 "fake: scroll=40000x900000\n<html></html>", "fake: no-body\n<html></html>"};
    // Fifty rounds over four pages make 200 documents, each rasterised and measured, so even a
    // leak on one failing path shows in the final count.
    for (int round = 0; round < 50; ++round) {
        for (const char* page : pages) {
            std::unique_ptr<EngineDocument> document = LoadedDocument(page);
            ASSERT_NE(document, nullptr);
            (void)RasterisePage(*document, {800, 600});
            (void)MeasurePage(*document, {800, 600});
        }
    }
    EXPECT_EQ(mshtml::LiveGdiObjects(), before);
}

// Asking whether a size would be taken leaves the selected bitmap and its
// drawing as they are.
TEST_F(GdiCanvas, AcceptsBitmapKeepsTheSelectedOne) {
    std::unique_ptr<EngineDocument> document = LoadedDocument("fake: bands=ff0000:2");
    ASSERT_NE(document, nullptr);
    std::unique_ptr<Canvas> canvas = CreateCanvas();
    ASSERT_NE(canvas, nullptr);
    ASSERT_TRUE(canvas->SelectNewBitmap({2, 2}));
    document->Draw(*canvas, {2, 2});
    // Asked while a drawing is present: the checks below would find it gone if the answer were got
    // by selecting a trial bitmap.
    EXPECT_TRUE(canvas->AcceptsBitmap({300, 200}));
    EXPECT_FALSE(canvas->AcceptsBitmap({0, 200}));
    EXPECT_FALSE(canvas->AcceptsBitmap({300, -1}));
    std::vector<uint8_t> pixels(Stride(2) * 2, kUntouched);
    canvas->ReadPixels(Header24(2, 2), pixels.data(), 2);
    EXPECT_EQ(PixelAt(pixels, 2, 0, 0), kRed);
    EXPECT_EQ(PixelAt(pixels, 2, 1, 1), kRed);
}

}  // namespace
}  // namespace vellis::testing
