// The engine's pieces in the order in which a page is rasterised: the
// style puts, a drawing at the initial size, the measurement, a drawing at
// the measured size and the pixel read.
#include <windows.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "render/dib_layout.h"
#include "render/page_rasteriser.h"
#include "tests/wine/engine/fake_engine_fixture.h"

namespace vellis::testing {
namespace {

using RasterisationSequence = FakeEngineTest;

HimetricSize Himetric(PixelSize pixels) {
    return {MulDiv(pixels.width, 2540, 96), MulDiv(pixels.height, 2540, 96)};
}

TEST_F(RasterisationSequence, DrawsTheMeasuredPageAndReadsItBack) {
    std::unique_ptr<EngineDocument> document =
        LoadedDocument("fake: scroll=1000x2500 bands=ff0000:100,00ff00:200\n<html><body></body></html>");
    ASSERT_NE(document, nullptr);
    FakeReset();

    document->PutProperty(L".body.style.borderWidth", L"0");
    document->PutProperty(L".body.style.overflow", L"hidden");
    const PixelSize initial = {800, 600};
    std::unique_ptr<Canvas> canvas = CreateCanvas();
    ASSERT_NE(canvas, nullptr);
    ASSERT_TRUE(canvas->SelectNewBitmap(initial));
    std::unique_ptr<PageView> view = document->GetView();
    ASSERT_NE(view, nullptr);
    view->SetExtent(Himetric(initial));
    document->Draw(*canvas, initial);

    std::unique_ptr<BodyElement> body = document->GetBody();
    ASSERT_NE(body, nullptr);
    std::unique_ptr<BodyMetrics> metrics = body->GetMetrics();
    ASSERT_NE(metrics, nullptr);
    PixelSize page = {0, 0};
    ASSERT_TRUE(metrics->ScrollWidth(page.width));
    ASSERT_TRUE(metrics->ScrollHeight(page.height));

    ASSERT_TRUE(canvas->SelectNewBitmap(page));
    view->SetExtent(Himetric(page));
    document->Draw(*canvas, page);
    const BitmapInfoHeader header = {40, page.width, page.height, 1, 24, 0, 0, 0, 0, 0, 0};
    const int32_t stride = static_cast<int32_t>(*DibStride(page.width));
    std::vector<uint8_t> pixels(static_cast<size_t>(stride) * page.height);
    canvas->ReadPixels(header, pixels.data(), page.height);

    metrics.reset();
    body.reset();
    view.reset();
    canvas.reset();
    document.reset();

    EXPECT_EQ(FakeCallsStartingWith({"put", "SetExtent", "Draw", "get_"}),
              (std::vector<std::string>{"put borderWidth=0", "put overflow=hidden", "SetExtent 21167x15875",
                                        "Draw 0,0,800,600 on 800x600", "get_body", "get_scrollWidth",
                                        "get_scrollHeight", "SetExtent 26458x66146",
                                        "Draw 0,0,1000,2500 on 1000x2500"}));
    // Rows counted from the top of the page; the read stores the bottom row first.
    auto pixel = [&](int32_t row_from_top, int32_t column) {
        const uint8_t* at = pixels.data() + static_cast<size_t>(page.height - 1 - row_from_top) * stride + column * 3;
        return std::vector<int>{at[2], at[1], at[0]};  // red, green, blue
    };
    const std::vector<int> red = {255, 0, 0}, green = {0, 255, 0}, white = {255, 255, 255};
    EXPECT_EQ(pixel(0, 0), red);
    EXPECT_EQ(pixel(99, 999), red);
    EXPECT_EQ(pixel(100, 0), green);
    EXPECT_EQ(pixel(299, 500), green);
    EXPECT_EQ(pixel(300, 0), white);
    EXPECT_EQ(pixel(2499, 999), white);
}

// The measurement of an information request: one drawing at the initial size,
// which MSHTML needs to lay the page out, and none at the page's size.
TEST_F(RasterisationSequence, MeasuringDrawsOnlyAtTheInitialSize) {
    std::unique_ptr<EngineDocument> document =
        LoadedDocument("fake: scroll=1000x2500 bands=ff0000:100\n<html><body></body></html>");
    ASSERT_NE(document, nullptr);
    FakeReset();

    const Result<PixelSize> size = MeasurePage(*document, {800, 600});
    document.reset();
    ASSERT_TRUE(size.ok()) << Describe(size.failure());
    EXPECT_EQ(size->width, 1000);
    EXPECT_EQ(size->height, 2500);
    EXPECT_EQ(FakeCallsStartingWith({"put", "SetExtent", "Draw", "get_"}),
              (std::vector<std::string>{"put borderWidth=0", "put overflow=hidden", "SetExtent 21167x15875",
                                        "Draw 0,0,800,600 on 800x600", "get_body", "get_scrollWidth",
                                        "get_scrollHeight"}));
}

}  // namespace
}  // namespace vellis::testing
