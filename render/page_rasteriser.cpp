#include "render/page_rasteriser.h"

#include <algorithm>
#include <cstring>
#include <optional>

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

PictureBudget BudgetOf(int32_t max_picture_mb, int32_t max_seconds) {
    PictureBudget budget;
    budget.max_pixel_bytes = static_cast<std::uint64_t>(std::max(max_picture_mb, 1)) << 20;
    budget.deadline = Deadline::After(std::chrono::seconds(std::max(max_seconds, 1)));
    return budget;
}

std::string DescribeSize(PixelSize size) {
    return std::to_string(size.width) + " x " + std::to_string(size.height) + " pixels";
}

Result<DibPicture> RasterisePage(EngineDocument& document, PixelSize initial, const PictureBudget& budget) {
    document.PutProperty(L".body.style.borderWidth", L"0");
    document.PutProperty(L".body.style.overflow", L"hidden");

    // Declared before the canvas so that the canvas is released first, then
    // the body's measurements, the body and the view.
    std::unique_ptr<PageView> view;
    std::unique_ptr<BodyElement> body;
    std::unique_ptr<BodyMetrics> metrics;
    const std::unique_ptr<Canvas> canvas = CreateCanvas();
    if (!canvas) return Failure{FailureReason::Internal, "the platform gives no drawing surface"};
    if (auto beyond = BeyondBudget(initial, budget)) return *beyond;
    if (!canvas->SelectNewBitmap(initial)) return BitmapRefused(initial, true);

    view = document.GetView();
    if (!view) return Failure{FailureReason::MalformedDocument, "the document has no view to draw"};
    view->SetExtent(ToHimetric(initial));
    document.Draw(*canvas, initial);
    if (auto late = TimeIsUp(budget, "laying the page out and drawing it")) return *late;

    body = document.GetBody();
    if (!body) return Failure{FailureReason::MalformedDocument, "the document has no body"};
    metrics = body->GetMetrics();
    PixelSize measured{0, 0};
    const bool measurable =
        metrics && metrics->ScrollWidth(measured.width) && metrics->ScrollHeight(measured.height);
    // An engine that stopped at the deadline may have no size to give.
    if (auto late = TimeIsUp(budget, "measuring the page")) return *late;
    if (!measurable) return Failure{FailureReason::MalformedDocument, "the body's size cannot be read"};

    if (auto beyond = BeyondBudget(measured, budget)) return *beyond;
    if (!DibPixelBytes(measured.width, measured.height) || !canvas->SelectNewBitmap(measured)) {
        return BitmapRefused(measured, false);
    }
    view->SetExtent(ToHimetric(measured));
    document.Draw(*canvas, measured);
    if (auto late = TimeIsUp(budget, "drawing the whole page")) return *late;
    return ReadPicture(*canvas, measured);
}

}  // namespace vellis
