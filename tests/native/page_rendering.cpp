/*
 * Turns HTML text or an already loaded engine document into a picture that tests can query by
 * pixel. RenderHtml loads the text and hands the document to RasteriseDocument, which waits for
 * readiness, draws, and copies the result into a RenderedPage. A failed step yields an empty
 * optional, which the callers pass on.
 */
#include "tests/native/page_rendering.h"

#include <cstring>

#include "platform/local_memory.h"
#include "render/dib_layout.h"
#include "render/document_loading.h"
#include "render/page_rasteriser.h"
#include "render/readiness_wait.h"

namespace vellis::testing {

// A point outside the page reads as black, so IsBlank is false there and InkIn counts it. Rows are
// stored bottom-up: at height 600, y = 0 reads row 599, the last in memory.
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

int32_t HimetricFromPixels(int32_t pixels) { return PixelsToHimetric(pixels); }

std::optional<RenderedPage> RasteriseDocument(EngineDocument& document, PixelSize initial) {
    if (WaitForDocumentReady(document, nullptr, 0) != WaitResult::Ready) return std::nullopt;
    const Result<DibPicture> picture = RasterisePage(document, initial);
    if (!picture) return std::nullopt;

    // The page takes copies of both blocks, so it outlives the picture. The locks are declared
    // after the picture and so end before it is destroyed.
    RenderedPage page;
    const platform::LocalBlockLock header(picture->header_block.get());
    const platform::LocalBlockLock pixels(picture->pixel_block.get());
    std::memcpy(&page.header, header.bytes(), sizeof page.header);
    const auto* bytes = static_cast<const std::uint8_t*>(pixels.bytes());
    page.pixels.assign(bytes, bytes + platform::LocalMemorySize(picture->pixel_block.get()));
    return page;
}

std::optional<RenderedPage> RenderHtml(const std::string& html, PixelSize initial) {
    HtmlDocument slot;
    if (!LoadHtmlFromMemory(slot, html.data(), static_cast<uint32_t>(html.size()))) return std::nullopt;
    return RasteriseDocument(*slot, initial);
}

// Costs a full rendering, as the size is read from the finished picture's header.
std::optional<PixelSize> MeasureHtml(const std::string& html, PixelSize initial) {
    const std::optional<RenderedPage> page = RenderHtml(html, initial);
    if (!page) return std::nullopt;
    return PixelSize{page->width(), page->height()};
}

}  // namespace vellis::testing
