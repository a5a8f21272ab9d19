#include "render/page_rasteriser.h"

#include <cstring>

#include "render/dib_layout.h"
#include "settings/plugin_settings.h"

namespace vellis {
namespace {

// Blocks and pixel read once the final drawing is made.
std::optional<DibPicture> ReadPicture(Canvas& canvas, PixelSize size) {
    const std::optional<std::size_t> pixel_bytes = DibPixelBytes(size.width, size.height);
    if (!pixel_bytes) return std::nullopt;

    DibPicture picture{platform::LocalBlock(platform::AllocateLocalMemory(sizeof(BitmapInfoHeader))),
                       platform::LocalBlock()};
    if (!picture.header_block) return std::nullopt;
    platform::LocalBlockLock header_lock(picture.header_block.get());
    if (!header_lock.bytes()) return std::nullopt;
    const BitmapInfoHeader header = MakeDibHeader(size.width, size.height);
    std::memcpy(header_lock.bytes(), &header, sizeof header);

    picture.pixel_block = platform::LocalBlock(platform::AllocateLocalMemory(*pixel_bytes));
    if (!picture.pixel_block) return std::nullopt;
    platform::LocalBlockLock pixel_lock(picture.pixel_block.get());
    if (!pixel_lock.bytes()) return std::nullopt;

    canvas.ReadPixels(header, pixel_lock.bytes(), size.height);
    header_lock.Unlock();
    pixel_lock.Unlock();
    return picture;
}

}  // namespace

std::optional<DibPicture> RasterisePage(EngineDocument& document) {
    document.PutProperty(L".body.style.borderWidth", L"0");
    document.PutProperty(L".body.style.overflow", L"hidden");
    const PixelSize initial{Settings().initial_width, Settings().initial_height};

    // Declared before the canvas so that the canvas is released first, then
    // the body's measurements, the body and the view.
    std::unique_ptr<PageView> view;
    std::unique_ptr<BodyElement> body;
    std::unique_ptr<BodyMetrics> metrics;
    const std::unique_ptr<Canvas> canvas = CreateCanvas();
    if (!canvas || !canvas->SelectNewBitmap(initial)) return std::nullopt;

    view = document.GetView();
    if (!view) return std::nullopt;
    view->SetExtent(ToHimetric(initial));
    document.Draw(*canvas, initial);

    body = document.GetBody();
    if (!body) return std::nullopt;
    metrics = body->GetMetrics();
    PixelSize measured{0, 0};
    if (!metrics || !metrics->ScrollWidth(measured.width) || !metrics->ScrollHeight(measured.height)) {
        return std::nullopt;
    }

    if (!DibPixelBytes(measured.width, measured.height) || !canvas->SelectNewBitmap(measured)) return std::nullopt;
    view->SetExtent(ToHimetric(measured));
    document.Draw(*canvas, measured);
    return ReadPicture(*canvas, measured);
}

}  // namespace vellis
