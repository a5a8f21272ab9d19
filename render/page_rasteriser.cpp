#include "render/page_rasteriser.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "base/text_helpers.h"
#include "platform/page_memory.h"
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

// A size whose pixels the budget does not allow; the sizes that are no
// picture at all are BitmapRefused's.
std::optional<Failure> BeyondBudget(PixelSize size, const PictureBudget& budget) {
    const std::optional<std::size_t> bytes = DibPixelBytes(size.width, size.height);
    if (!bytes || *bytes <= budget.max_pixel_bytes) return std::nullopt;
    constexpr std::uint64_t kMiB = std::uint64_t{1} << 20;
    return Failure{FailureReason::PageTooLarge,
                   DescribeSize(size) + " take " + std::to_string((*bytes + kMiB - 1) / kMiB) + " MiB, more than the " +
                       std::to_string(budget.max_pixel_bytes / kMiB) + " MiB allowed"};
}

std::optional<Failure> TimeIsUp(const PictureBudget& budget, const char* while_doing) {
    if (!budget.deadline.Passed()) return std::nullopt;
    return Failure{FailureReason::TimedOut, while_doing};
}

// The zoom as CSS takes it: a plain number.
std::wstring ZoomText(double scale) {
    const std::string text = DecimalText(scale, 3);
    return std::wstring(text.begin(), text.end());
}

// The engine's parts of one page. Declared so that the canvas is released
// first, then the body's measurements, the body and the view.
struct PageParts {
    std::unique_ptr<PageView> view;
    std::unique_ptr<BodyElement> body;
    std::unique_ptr<BodyMetrics> metrics;
    std::unique_ptr<Canvas> canvas;
};

enum class FirstPass { Draw, LayOut };

// The steps up to the body's scroll size: the style puts, a canvas at the
// initial size, the view at that extent, the first pass, the measurement.
Result<PixelSize> MeasureBody(EngineDocument& document, PixelSize initial, FirstPass first_pass,
                              const PictureBudget& budget, PageParts& parts) {
    document.PutProperty(L".body.style.borderWidth", L"0");
    document.PutProperty(L".body.style.overflow", L"hidden");

    parts.canvas = CreateCanvas();
    if (!parts.canvas) return Failure{FailureReason::Internal, "the platform gives no drawing surface"};
    if (auto beyond = BeyondBudget(initial, budget)) return *beyond;
    if (!parts.canvas->SelectNewBitmap(initial)) return BitmapRefused(initial, true);

    parts.view = document.GetView();
    if (!parts.view) return Failure{FailureReason::MalformedDocument, "the document has no view to draw"};
    parts.view->SetExtent(ToHimetric(initial));
    if (first_pass == FirstPass::Draw) {
        document.Draw(*parts.canvas, initial);
    } else {
        document.LayOut(*parts.canvas, initial);
    }
    if (auto late = TimeIsUp(budget, "laying the page out")) return *late;

    parts.body = document.GetBody();
    if (!parts.body) return Failure{FailureReason::MalformedDocument, "the document has no body"};
    parts.metrics = parts.body->GetMetrics();
    PixelSize measured{0, 0};
    const bool measurable = parts.metrics && parts.metrics->ScrollWidth(measured.width) &&
                            parts.metrics->ScrollHeight(measured.height);
    // An engine that stopped at the deadline may have no size to give.
    if (auto late = TimeIsUp(budget, "measuring the page")) return *late;
    if (!measurable) return Failure{FailureReason::MalformedDocument, "the body's size cannot be read"};
    return measured;
}

// The picture of the measured page: cut and scaled as the shape says, and
// only the rows asked for, so that the top of a page too tall for one
// picture can still be had; within the budget.
Result<PixelSize> ShownPicture(PixelSize measured, PixelSize initial, const PictureShape& shape,
                               const PictureBudget& budget) {
    PixelSize picture = PictureSizeOf(measured, initial, shape);
    if (shape.rows && picture.width > 0 && picture.height > 0) {
        const Result<int32_t> rows = shape.rows(picture);
        if (!rows.ok()) return rows.failure();
        if (*rows < 1) return Failure{FailureReason::Internal, std::to_string(*rows) + " rows asked for"};
        picture.height = std::min(picture.height, *rows);
    }
    if (auto beyond = BeyondBudget(picture, budget)) return *beyond;
    return picture;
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

    // What the layout no longer needs goes back before the largest block
    // of the request is taken, so that the two are not resident together.
    platform::ReturnFreedMemory();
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

PictureBudget BudgetOf(int32_t max_picture_mb, int32_t max_seconds) {
    PictureBudget budget;
    budget.max_pixel_bytes = static_cast<std::uint64_t>(std::max(max_picture_mb, 1)) << 20;
    budget.deadline = Deadline::After(std::chrono::seconds(std::max(max_seconds, 1)));
    return budget;
}

std::string DescribeSize(PixelSize size) {
    return std::to_string(size.width) + " x " + std::to_string(size.height) + " pixels";
}

Result<DibPicture> RasterisePage(EngineDocument& document, PixelSize initial, const PictureShape& shape,
                                 const PictureBudget& budget) {
    PageParts parts;
    const Result<PixelSize> measured = MeasureBody(document, initial, FirstPass::Draw, budget, parts);
    if (!measured.ok()) return measured.failure();

    // The zoom goes on after the measurement, which stays in layout pixels.
    const Result<PixelSize> shown = ShownPicture(*measured, initial, shape, budget);
    if (!shown.ok()) return shown.failure();
    const PixelSize picture = *shown;
    if (shape.scale != 1) document.PutProperty(L".body.style.zoom", ZoomText(shape.scale));
    if (!DibPixelBytes(picture.width, picture.height) || !parts.canvas->SelectNewBitmap(picture)) {
        return BitmapRefused(picture, false);
    }
    parts.view->SetExtent(ToHimetric(picture));
    document.Draw(*parts.canvas, picture);
    if (auto late = TimeIsUp(budget, "drawing the page")) return *late;
    Result<DibPicture> read = ReadPicture(*parts.canvas, picture);
    // An engine may draw while the pixels are read.
    if (auto late = TimeIsUp(budget, "drawing the page")) return *late;
    return read;
}

Result<PixelSize> MeasurePage(EngineDocument& document, PixelSize initial, const PictureShape& shape,
                              const PictureBudget& budget) {
    PageParts parts;
    const Result<PixelSize> measured = MeasureBody(document, initial, FirstPass::LayOut, budget, parts);
    if (!measured.ok()) return measured;
    const Result<PixelSize> shown = ShownPicture(*measured, initial, shape, budget);
    if (!shown.ok()) return shown;
    const PixelSize picture = *shown;
    if (!DibPixelBytes(picture.width, picture.height) || !parts.canvas->AcceptsBitmap(picture)) {
        return BitmapRefused(picture, false);
    }
    return picture;
}

}  // namespace vellis
