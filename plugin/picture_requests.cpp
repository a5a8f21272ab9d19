#include "plugin/picture_requests.h"

#include <cstring>

#include "markdown/markdown_conversion.h"
#include "render/document_loading.h"
#include "render/page_rasteriser.h"
#include "render/readiness_wait.h"
#include "plugin/request_options.h"
#include "settings/document_kind.h"

namespace vellis {
namespace {

// Relative references in memory input resolve in the folder an option names;
// the engine takes the path of a file in it.
std::string MemoryBase(const RequestSettings& settings) {
    if (settings.base_folder.empty()) return {};
    const char last = settings.base_folder.back();
    return last == '/' || last == '\\' ? settings.base_folder : settings.base_folder + "/";
}

Status LoadDocument(const PictureSource& source, const RequestSettings& settings, const Deadline& deadline,
                    HtmlDocument& slot) {
    const DocumentKind kind = settings.kind ? *settings.kind : DecideDocumentKind(source);
    const std::string memory_base = MemoryBase(settings);
    const char* base = memory_base.empty() ? nullptr : memory_base.c_str();
    if (kind == DocumentKind::Markdown) return LoadMarkdownDocument(source, slot, base, deadline);
    if (source.IsFileInput()) return LoadHtmlFromFile(slot, source.name_or_data, deadline);
    if (source.offset_or_size < 0 || static_cast<uint64_t>(source.offset_or_size) > UINT32_MAX) {
        return Status(FailureReason::Internal, "memory input of " + std::to_string(source.offset_or_size) + " bytes");
    }
    return LoadHtmlFromMemory(slot, source.name_or_data, static_cast<uint32_t>(source.offset_or_size), base, deadline);
}

// Classify, load, wait, rasterise, within the budgets that start with the
// request; the document is released before returning.
Result<DibPicture> RenderSource(const PictureSource& source, ProgressCallback progress, intptr_t user_value,
                                bool abort_on_wait) {
    const RequestSettings settings = TakeRequestSettings();
    const PictureBudget budget = BudgetOf(settings.max_picture_mb, settings.max_seconds);
    HtmlDocument document;
    if (Status loaded = LoadDocument(source, settings, budget.deadline, document); !loaded.ok()) {
        return loaded.failure();
    }
    if (budget.deadline.Passed()) return Failure{FailureReason::TimedOut, "loading the document"};
    const WaitResult wait = WaitForDocumentReady(*document, progress, user_value, budget.deadline);
    if (abort_on_wait && wait == WaitResult::Aborted) return Failure{FailureReason::Cancelled, {}};
    if (wait == WaitResult::TimedOut) return Failure{FailureReason::TimedOut, "waiting for the document to load"};
    const PixelSize initial{settings.initial_width, settings.initial_height};
    Result<DibPicture> picture = RasterisePage(*document, initial, budget);
    document.reset();
    return picture;
}

}  // namespace

Status RequestPictureInfo(const PictureSource& source, PictureInfo& info) {
    Result<DibPicture> rendered = RenderSource(source, nullptr, 0, false);
    if (!rendered.ok()) return rendered.status();

    DibPicture& picture = *rendered;
    BitmapInfoHeader header;
    {
        const platform::LocalBlockLock lock(picture.header_block.get());
        if (!lock.bytes()) return Status(FailureReason::Internal, "a picture block cannot be locked");
        std::memcpy(&header, lock.bytes(), sizeof header);
    }
    picture.header_block = platform::LocalBlock();
    picture.pixel_block = platform::LocalBlock();

    PictureInfo filled{};
    filled.left = 0;
    filled.top = 0;
    filled.width = header.biWidth;
    filled.height = header.biHeight;
    filled.x_density = static_cast<uint16_t>(header.biXPelsPerMeter);
    filled.y_density = static_cast<uint16_t>(header.biYPelsPerMeter);
    filled.colorDepth = static_cast<int16_t>(header.biBitCount);
    filled.hInfo = nullptr;
    info = filled;
    return {};
}

Status RequestPicture(const PictureSource& source, LocalHandle& header_slot, LocalHandle& pixel_slot,
                      ProgressCallback progress, intptr_t user_value) {
    Result<DibPicture> rendered = RenderSource(source, progress, user_value, true);
    if (!rendered.ok()) return rendered.status();
    header_slot = rendered->header_block.release();
    pixel_slot = rendered->pixel_block.release();
    return {};
}

}  // namespace vellis
