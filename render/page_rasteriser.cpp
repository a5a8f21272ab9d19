#include "render/page_rasteriser.h"

#include <algorithm>
#include <cstring>

#include "render/dib_layout.h"

namespace vellis {
namespace {

// Why the platform refused a bitmap: sizes of 0 or below are no pictures at
// all; positive ones were too large for it.
Failure BitmapRefused(PixelSize size, bool initial) {
    if (size.width > 0 && size.height > 0) return {FailureReason::PageTooLarge, DescribeSize(size)};
    if (initial) return {FailureReason::Internal, "the initial size is " + DescribeSize(size)};
    return {FailureReason::MalformedDocument, "the page measures " + DescribeSize(size)};
}

// Blocks and pixel read once the final drawing is made.
Result<DibPicture> ReadPicture(Canvas& canvas, PixelSize size) {
    const std::optional<std::size_t> pixel_bytes = DibPixelBytes(size.width, size.height);
    if (!pixel_bytes) return BitmapRefused(size, false);
    const Failure no_memory{FailureReason::OutOfMemory, "for a picture of " + DescribeSize(size)};
    const Failure unlockable{FailureReason::Internal, "a picture block cannot be locked"};

    DibPicture picture{platform::LocalBlock(platform::AllocateLocalMemory(sizeof(BitmapInfoHeader))),
                       platform::LocalBlock()};
    if (!picture.header_block) return no_memory;
    platform::LocalBlockLock header_lock(picture.header_block.get());
    if (!header_lock.bytes()) return unlockable;
    const BitmapInfoHeader header = MakeDibHeader(size.width, size.height);
    std::memcpy(header_lock.bytes(), &header, sizeof header);

    picture.pixel_block = platform::LocalBlock(platform::AllocateLocalMemory(*pixel_bytes));
    if (!picture.pixel_block) return no_memory;
    platform::LocalBlockLock pixel_lock(picture.pixel_block.get());
    if (!pixel_lock.bytes()) return unlockable;

    canvas.ReadPixels(header, pixel_lock.bytes(), size.height);
    header_lock.Unlock();
    pixel_lock.Unlock();
    return Result<DibPicture>(std::move(picture));
}

}  // namespace

std::string DescribeSize(PixelSize size) {
    return std::to_string(size.width) + " x " + std::to_string(size.height) + " pixels";
}

PageRows TopRows(int32_t rows) {
    if (rows <= 0) return {};
    return [rows](PixelSize) -> Result<int32_t> { return rows; };
}

Result<DibPicture> RasterisePage(EngineDocument& document, PixelSize initial, const PageRows& rows) {
    document.PutProperty(L".body.style.borderWidth", L"0");
    document.PutProperty(L".body.style.overflow", L"hidden");

    // Declared before the canvas so that the canvas is released first, then
    // the body's measurements, the body and the view.
    std::unique_ptr<PageView> view;
    std::unique_ptr<BodyElement> body;
    std::unique_ptr<BodyMetrics> metrics;
    const std::unique_ptr<Canvas> canvas = CreateCanvas();
    if (!canvas) return Failure{FailureReason::Internal, "the platform gives no drawing surface"};
    if (!canvas->SelectNewBitmap(initial)) return BitmapRefused(initial, true);

    view = document.GetView();
    if (!view) return Failure{FailureReason::MalformedDocument, "the document has no view to draw"};
    view->SetExtent(ToHimetric(initial));
    document.Draw(*canvas, initial);

    body = document.GetBody();
    if (!body) return Failure{FailureReason::MalformedDocument, "the document has no body"};
    metrics = body->GetMetrics();
    PixelSize measured{0, 0};
    if (!metrics || !metrics->ScrollWidth(measured.width) || !metrics->ScrollHeight(measured.height)) {
        return Failure{FailureReason::MalformedDocument, "the body's size cannot be read"};
    }

    if (measured.width <= 0 || measured.height <= 0) return BitmapRefused(measured, false);

    // Only the rows asked for are drawn: the top of a page too tall for one
    // picture can still be had.
    PixelSize drawn = measured;
    if (rows) {
        const Result<int32_t> chosen = rows(measured);
        if (!chosen.ok()) return chosen.failure();
        if (*chosen < 1) return Failure{FailureReason::Internal, std::to_string(*chosen) + " rows asked for"};
        drawn.height = std::min(measured.height, *chosen);
    }
    if (!DibPixelBytes(drawn.width, drawn.height) || !canvas->SelectNewBitmap(drawn)) {
        return BitmapRefused(drawn, false);
    }
    view->SetExtent(ToHimetric(drawn));
    document.Draw(*canvas, drawn);
    return ReadPicture(*canvas, drawn);
}

}  // namespace vellis
