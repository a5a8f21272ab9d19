#include "tests/native/page_rendering.h"

#include "render/document_loading.h"

namespace vellis::testing {
namespace {

bool IsComplete(EngineDocument& document) {
    const PropertyRead state = document.ReadProperty(L".readyState");
    return state.status == PropertyRead::Status::Value && state.value == L"complete";
}

HimetricSize ExtentOf(PixelSize size) { return {HimetricFromPixels(size.width), HimetricFromPixels(size.height)}; }

BitmapInfoHeader HeaderFor(PixelSize size) {
    BitmapInfoHeader header{};
    header.biSize = sizeof(BitmapInfoHeader);
    header.biWidth = size.width;
    header.biHeight = size.height;
    header.biPlanes = 1;
    header.biBitCount = 24;
    return header;
}

// Steps up to the measurement; the canvas and view stay for the second drawing.
struct Measured {
    std::unique_ptr<Canvas> canvas;
    std::unique_ptr<PageView> view;
    PixelSize size{0, 0};
};

std::optional<Measured> LayOutAndMeasure(EngineDocument& document, PixelSize initial) {
    if (!IsComplete(document)) return std::nullopt;
    document.PutProperty(L".body.style.borderWidth", L"0");
    document.PutProperty(L".body.style.overflow", L"hidden");
    Measured measured;
    measured.canvas = CreateCanvas();
    if (!measured.canvas || !measured.canvas->SelectNewBitmap(initial)) return std::nullopt;
    measured.view = document.GetView();
    if (!measured.view) return std::nullopt;
    measured.view->SetExtent(ExtentOf(initial));
    document.Draw(*measured.canvas, initial);
    const std::unique_ptr<BodyElement> body = document.GetBody();
    if (!body) return std::nullopt;
    const std::unique_ptr<BodyMetrics> metrics = body->GetMetrics();
    if (!metrics || !metrics->ScrollWidth(measured.size.width) || !metrics->ScrollHeight(measured.size.height)) {
        return std::nullopt;
    }
    return measured;
}

}  // namespace

Rgb RenderedPage::At(int32_t x, int32_t y) const {
    if (x < 0 || y < 0 || x >= width() || y >= height()) return {};
    const std::size_t row = static_cast<std::size_t>(height() - 1 - y) * stride();
    const std::uint8_t* pixel = pixels.data() + row + 3 * static_cast<std::size_t>(x);
    return {pixel[2], pixel[1], pixel[0]};
}

int RenderedPage::InkIn(int32_t left, int32_t top, int32_t right, int32_t bottom) const {
    int ink = 0;
    for (int32_t y = top; y < bottom; ++y) {
        for (int32_t x = left; x < right; ++x) {
            if (!IsBlank(x, y)) ++ink;
        }
    }
    return ink;
}

int32_t HimetricFromPixels(int32_t pixels) {
    return static_cast<int32_t>((static_cast<int64_t>(pixels) * 2540 + 48) / 96);
}

std::optional<RenderedPage> RasteriseDocument(EngineDocument& document, PixelSize initial) {
    std::optional<Measured> measured = LayOutAndMeasure(document, initial);
    if (!measured) return std::nullopt;
    const PixelSize size = measured->size;
    if (!measured->canvas->SelectNewBitmap(size)) return std::nullopt;
    measured->view->SetExtent(ExtentOf(size));
    document.Draw(*measured->canvas, size);

    RenderedPage page;
    page.header = HeaderFor(size);
    page.pixels.assign(page.stride() * static_cast<std::size_t>(size.height), 0);
    measured->canvas->ReadPixels(page.header, page.pixels.data(), size.height);
    return page;
}

std::optional<RenderedPage> RenderHtml(const std::string& html, PixelSize initial) {
    HtmlDocument slot;
    if (!LoadHtmlFromMemory(slot, html.data(), static_cast<uint32_t>(html.size()))) return std::nullopt;
    return RasteriseDocument(*slot, initial);
}

std::optional<PixelSize> MeasureHtml(const std::string& html, PixelSize initial) {
    HtmlDocument slot;
    if (!LoadHtmlFromMemory(slot, html.data(), static_cast<uint32_t>(html.size()))) return std::nullopt;
    std::optional<Measured> measured = LayOutAndMeasure(*slot, initial);
    if (!measured) return std::nullopt;
    return measured->size;
}

}  // namespace vellis::testing
