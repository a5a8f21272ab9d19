#include "plugin/picture_requests.h"

#include <cstring>
#include <optional>

#include "markdown/markdown_conversion.h"
#include "render/document_loading.h"
#include "render/page_rasteriser.h"
#include "render/readiness_wait.h"
#include "settings/document_kind.h"

namespace vellis {
namespace {

bool LoadDocument(const PictureSource& source, HtmlDocument& slot) {
    if (DecideDocumentKind(source) == DocumentKind::Markdown) return LoadMarkdownDocument(source, slot);
    if (source.IsFileInput()) return LoadHtmlFromFile(slot, source.name_or_data);
    if (source.offset_or_size < 0 || static_cast<uint64_t>(source.offset_or_size) > UINT32_MAX) return false;
    return LoadHtmlFromMemory(slot, source.name_or_data, static_cast<uint32_t>(source.offset_or_size));
}

struct Rendered {
    RequestStatus status = RequestStatus::Failed;
    std::optional<DibPicture> picture;
};

// Classify, load, wait, rasterise; the document is released before returning.
Rendered RenderSource(const PictureSource& source, ProgressCallback progress, intptr_t user_value,
                      bool abort_on_wait) {
    HtmlDocument document;
    if (!LoadDocument(source, document)) return {};
    const WaitResult wait = WaitForDocumentReady(*document, progress, user_value);
    if (abort_on_wait && wait == WaitResult::Aborted) return {RequestStatus::Aborted, std::nullopt};
    std::optional<DibPicture> picture = RasterisePage(*document);
    document.reset();
    if (!picture) return {};
    return {RequestStatus::Ok, std::move(picture)};
}

}  // namespace

RequestStatus RequestPictureInfo(const PictureSource& source, PictureInfo& info) {
    Rendered rendered = RenderSource(source, nullptr, 0, false);
    if (rendered.status != RequestStatus::Ok) return rendered.status;

    DibPicture& picture = *rendered.picture;
    BitmapInfoHeader header;
    {
        const platform::LocalBlockLock lock(picture.header_block.get());
        if (!lock.bytes()) return RequestStatus::Failed;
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
    return RequestStatus::Ok;
}

RequestStatus RequestPicture(const PictureSource& source, LocalHandle& header_slot, LocalHandle& pixel_slot,
                             ProgressCallback progress, intptr_t user_value) {
    Rendered rendered = RenderSource(source, progress, user_value, true);
    if (rendered.status != RequestStatus::Ok) return rendered.status;
    header_slot = rendered.picture->header_block.Release();
    pixel_slot = rendered.picture->pixel_block.Release();
    return RequestStatus::Ok;
}

}  // namespace vellis
