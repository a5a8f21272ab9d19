#include "render/page_rasteriser.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "base/text_helpers.h"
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

// The zoom as CSS takes it: a plain number.
std::wstring ZoomText(double scale) {
    const std::string text = DecimalText(scale, 3);
    return std::wstring(text.begin(), text.end());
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

PixelSize PictureSizeOf(PixelSize measured, PixelSize initial, const PictureShape& shape) {
    PixelSize shown = measured;
    if (shape.top_height) {
        shown.width = std::min(measured.width, initial.width);
        shown.height = std::min(measured.height, *shape.top_height);
    }
    if (shape.scale == 1) return shown;
    const auto scaled = [&](int32_t side) {
        if (side <= 0) return side;
        const double larger = std::round(static_cast<double>(side) * shape.scale);
        return static_cast<int32_t>(std::clamp(larger, 1.0, static_cast<double>(INT32_MAX)));
    };
    return {scaled(shown.width), scaled(shown.height)};
}

std::string DescribeSize(PixelSize size) {
    return std::to_string(size.width) + " x " + std::to_string(size.height) + " pixels";
}

Result<DibPicture> RasterisePage(EngineDocument& document, PixelSize initial, const PictureShape& shape) {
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

    // The zoom goes on after the measurement, which stays in layout pixels.
    PixelSize picture = PictureSizeOf(measured, initial, shape);
    // Only the rows asked for are drawn: the top of a page too tall for one
    // picture can still be had.
    if (shape.rows && picture.width > 0 && picture.height > 0) {
        const Result<int32_t> rows = shape.rows(picture);
        if (!rows.ok()) return rows.failure();
        if (*rows < 1) return Failure{FailureReason::Internal, std::to_string(*rows) + " rows asked for"};
        picture.height = std::min(picture.height, *rows);
    }
    if (shape.scale != 1) document.PutProperty(L".body.style.zoom", ZoomText(shape.scale));
    if (!DibPixelBytes(picture.width, picture.height) || !canvas->SelectNewBitmap(picture)) {
        return BitmapRefused(picture, false);
    }
    view->SetExtent(ToHimetric(picture));
    document.Draw(*canvas, picture);
    return ReadPicture(*canvas, picture);
}

}  // namespace vellis
