// The engine document on litehtml: loading (encoding decided here, tabs of
// preformatted text expanded), properties by path, layout at the extent's
// width, the content's measured size and drawing into a PixelCanvas. The page
// is parsed when it is first laid out or its body is asked for, so that the
// body style put after loading is in the one parse.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include <litehtml/litehtml.h>

#include "render/html_engine.h"
#include "render/litehtml/band_culling.h"
#include "render/litehtml/body_style.h"
#include "render/litehtml/image_store.h"
#include "render/litehtml/page_container.h"
#include "render/litehtml/pixel_canvas.h"
#include "render/litehtml/text_renderer.h"

namespace vellis::native {

class LitehtmlDocument final : public EngineDocument {
public:
    LitehtmlDocument();
    ~LitehtmlDocument() override;

    void SetStreamBase(const char* path) override;

    Status LoadFromStream(const void* bytes, uint32_t length) override;
    Status LoadFromFile(const char* path) override;
    PropertyRead ReadProperty(const std::wstring& path) override;
    void PutProperty(const std::wstring& path, const std::wstring& value) override;
    // The view and the body refer to this document and must not outlive it.
    std::unique_ptr<PageView> GetView() override;
    std::unique_ptr<BodyElement> GetBody() override;
    // Adds the drawing to the canvas; it is made when the canvas's pixels are
    // read, each band walking only the elements that can paint into it.
    void Draw(Canvas& canvas, PixelSize size) override;
    void LayOut(Canvas& canvas, PixelSize size) override;

    // For the view and the body.
    void SetExtent(PixelSize extent) { extent_ = extent; }
    // The laid-out content's size: at least the layout width, as wide as the
    // widest content and exactly as tall as the content.
    std::optional<PixelSize> ContentSize();

private:
    Status Load(std::string_view bytes, std::string base);
    // Parses the page unless it is parsed with the body style as it is now.
    bool EnsureParsed();
    bool Parse();
    // Lays the page out at the width unless it already is.
    bool LayOutAt(int width);
    // The band culling of the current layout.
    const BandCulling& Culling();
    void PaintBand(cairo_t* cr, const PixelRect& band, PixelSize size);

    // Declared before the document, which deletes its fonts through the
    // container when it goes.
    TextRenderer text_;
    ImageStore images_;
    PageContainer container_;
    std::string source_;  // the UTF-8 text that litehtml parses
    std::string base_;    // the document's path, or empty for memory input
    std::string stream_base_;  // the base that the next stream load takes
    BodyStyle body_style_;
    bool loaded_ = false;
    bool styles_changed_ = false;
    std::optional<PixelSize> extent_;
    std::optional<int> layout_width_;
    std::shared_ptr<litehtml::document> document_;
    // Declared after the document, whose elements it points to.
    std::optional<BandCulling> culling_;
};

// Pixels from HIMETRIC at 96 pixels per inch, rounded to nearest.
int32_t PixelsFromHimetric(int32_t himetric);

}  // namespace vellis::native
