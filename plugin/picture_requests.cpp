#include "plugin/picture_requests.h"

#include "markdown/markdown_conversion.h"
#include "render/dib_layout.h"
#include "render/document_loading.h"
#include "render/page_rasteriser.h"
#include "render/readiness_wait.h"
#include "settings/document_kind.h"
#include "settings/plugin_settings.h"

namespace vellis {
namespace {

Status LoadDocument(const PictureSource& source, HtmlDocument& slot) {
    if (DecideDocumentKind(source) == DocumentKind::Markdown) return LoadMarkdownDocument(source, slot);
    if (source.IsFileInput()) return LoadHtmlFromFile(slot, source.name_or_data);
    if (source.offset_or_size < 0 || static_cast<uint64_t>(source.offset_or_size) > UINT32_MAX) {
        return Status(FailureReason::Internal, "memory input of " + std::to_string(source.offset_or_size) + " bytes");
    }
    return LoadHtmlFromMemory(slot, source.name_or_data, static_cast<uint32_t>(source.offset_or_size));
}

// Classify, load and wait; a wait that the host cancels ends the request when
// `abort_on_wait` says so.
Status LoadAndWait(const PictureSource& source, ProgressCallback progress, intptr_t user_value, bool abort_on_wait,
                   HtmlDocument& document) {
    if (Status loaded = LoadDocument(source, document); !loaded.ok()) return loaded;
    const WaitResult wait = WaitForDocumentReady(*document, progress, user_value);
    if (abort_on_wait && wait == WaitResult::Aborted) return Status(FailureReason::Cancelled);
    return {};
}

PixelSize InitialSize() { return {Settings().initial_width, Settings().initial_height}; }

}  // namespace

Status RequestPictureInfo(const PictureSource& source, PictureInfo& info) {
    HtmlDocument document;
    if (Status ready = LoadAndWait(source, nullptr, 0, false, document); !ready.ok()) return ready;
    const Result<PixelSize> size = MeasurePage(*document, InitialSize());
    document.reset();
    if (!size.ok()) return size.status();

    // The fields that GetPicture's header would carry.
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
    HtmlDocument document;
    if (Status ready = LoadAndWait(source, progress, user_value, true, document); !ready.ok()) return ready;
    Result<DibPicture> rendered = RasterisePage(*document, InitialSize());
    document.reset();
    if (!rendered.ok()) return rendered.status();
    header_slot = rendered->header_block.release();
    pixel_slot = rendered->pixel_block.release();
    return {};
}

}  // namespace vellis
