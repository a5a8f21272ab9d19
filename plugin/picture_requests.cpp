#include "plugin/picture_requests.h"

#include "markdown/markdown_conversion.h"
#include "markdown/markdown_extensions.h"
#include "platform/whole_file.h"
#include "render/dib_layout.h"
#include "render/document_loading.h"
#include "render/page_rasteriser.h"
#include "render/readiness_wait.h"
#include "plugin/request_options.h"
#include "settings/document_kind.h"

namespace vellis {
namespace {

// Relative references in memory input resolve in the folder an option names;
// the engine takes the path of a file in it.
platform::FilePath MemoryBase(const RequestSettings& settings) {
    if (settings.base_folder.empty()) return {};
    const char last = settings.base_folder.back();
    return last == '/' || last == '\\' ? settings.base_folder : settings.base_folder + "/";
}

Status LoadDocument(const PictureSource& source, const RequestSettings& settings, const Deadline& deadline,
                    HtmlDocument& slot) {
    const DocumentKind kind = settings.kind ? *settings.kind : DecideDocumentKind(source);
    const platform::FilePath memory_base = MemoryBase(settings);
    const platform::FilePath* base = memory_base.empty() ? nullptr : &memory_base;
    if (kind == DocumentKind::Markdown) {
        const uint32_t extensions = ChooseMarkdownExtensions(settings.markdown_extensions).flags;
        return LoadMarkdownDocument(source, slot, base, extensions, deadline);
    }
    if (source.IsFileInput()) return LoadHtmlFromFile(slot, platform::SourceFilePath(source), deadline);
    if (source.offset_or_size < 0 || static_cast<uint64_t>(source.offset_or_size) > UINT32_MAX) {
        return Status(FailureReason::Internal, "memory input of " + std::to_string(source.offset_or_size) + " bytes");
    }
    return LoadHtmlFromMemory(slot, source.name_or_data, static_cast<uint32_t>(source.offset_or_size), base, deadline);
}

// The user's style sheet, read for every request so that edits show at once.
// One that cannot be read is left out, as if none were set.
void AddUserStyleSheet(EngineDocument& document, const std::string& path) {
    if (path.empty()) return;
    Result<std::string> css = platform::ReadWholeFile(path, kLargestStyleSheetBytes);
    if (css.ok()) document.AddUserStyleSheet(*css);
}

// What a request makes of the page: its size only (a callback's wish to stop
// is not asked for), the whole picture, or its first screen.
enum class RequestKind { Measure, Picture, Preview };

// A loaded page, how it is to be pictured, and what is left of the budgets
// that started with the request.
struct PreparedPage {
    HtmlDocument document;
    PixelSize initial{0, 0};
    PictureShape shape;
    PictureBudget budget;
};

// Classify, load, wait. A preview shows the first screen only, unless the
// options say how much.
Status Prepare(const PictureSource& source, ProgressCallback progress, intptr_t user_value, RequestKind kind,
               PreparedPage& page) {
    const RequestSettings settings = TakeRequestSettings();
    page.budget = BudgetOf(settings.max_picture_mb, settings.max_seconds);
    const Deadline& deadline = page.budget.deadline;
    if (Status loaded = LoadDocument(source, settings, deadline, page.document); !loaded.ok()) return loaded;
    if (deadline.Passed()) return Status(FailureReason::TimedOut, "loading the document");
    const WaitResult wait = WaitForDocumentReady(*page.document, progress, user_value, deadline);
    if (kind != RequestKind::Measure && wait == WaitResult::Aborted) return Status(FailureReason::Cancelled);
    if (wait == WaitResult::TimedOut) return Status(FailureReason::TimedOut, "waiting for the document to load");
    AddUserStyleSheet(*page.document, settings.stylesheet_path);
    page.initial = {settings.initial_width, settings.initial_height};
    page.shape.scale = settings.scale;
    page.shape.top_height = settings.top_height;
    if (kind == RequestKind::Preview && !page.shape.top_height) page.shape.top_height = settings.initial_height;
    return {};
}

// Prepare and rasterise; the document is let go before returning. The rows
// kept are what `rows` answers, if given.
Result<DibPicture> RenderSource(const PictureSource& source, ProgressCallback progress, intptr_t user_value,
                                RequestKind kind, const PageRows& rows = {}) {
    PreparedPage page;
    if (Status prepared = Prepare(source, progress, user_value, kind, page); !prepared.ok()) return prepared.failure();
    page.shape.rows = rows;
    Result<DibPicture> picture = RasterisePage(*page.document, page.initial, page.shape, page.budget);
    page.document.reset();
    return picture;
}

Status HandOver(Result<DibPicture> rendered, LocalHandle& header_slot, LocalHandle& pixel_slot) {
    if (!rendered.ok()) return rendered.status();
    header_slot = rendered->header_block.release();
    pixel_slot = rendered->pixel_block.release();
    return {};
}

}  // namespace

Status RequestPictureInfo(const PictureSource& source, PictureInfo& info) {
    // Measured without drawing; the record is the one GetPicture's header gives.
    PreparedPage page;
    if (Status prepared = Prepare(source, nullptr, 0, RequestKind::Measure, page); !prepared.ok()) return prepared;
    const Result<PixelSize> size = MeasurePage(*page.document, page.initial, page.shape, page.budget);
    page.document.reset();
    if (!size.ok()) return size.status();
    const BitmapInfoHeader header = MakeDibHeader(size->width, size->height);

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
    return HandOver(RenderSource(source, progress, user_value, RequestKind::Picture), header_slot, pixel_slot);
}

Status RequestPreview(const PictureSource& source, LocalHandle& header_slot, LocalHandle& pixel_slot,
                      ProgressCallback progress, intptr_t user_value) {
    return HandOver(RenderSource(source, progress, user_value, RequestKind::Preview), header_slot, pixel_slot);
}

Result<DibPicture> RequestPagePicture(const PictureSource& source, const PageRows& rows) {
    return RenderSource(source, nullptr, 0, RequestKind::Picture, rows);
}

}  // namespace vellis
