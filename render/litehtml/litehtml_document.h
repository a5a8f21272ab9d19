// The engine document on litehtml: loading (encoding decided here, tabs of
// preformatted text expanded), properties by path, layout at the extent's
// width, the content's measured size and drawing into a PixelCanvas.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include <litehtml/litehtml.h>

#include "render/html_engine.h"
#include "render/litehtml/body_style.h"
#include "render/litehtml/image_store.h"
#include "render/litehtml/page_container.h"
#include "render/litehtml/text_renderer.h"

namespace vellis::native {

class LitehtmlDocument final : public EngineDocument {
public:
    LitehtmlDocument();
    ~LitehtmlDocument() override;

    void SetStreamBase(const platform::FilePath& path) override;

    Status LoadFromStream(const void* bytes, uint32_t length) override;
    Status LoadFromFile(const platform::FilePath& path) override;
    PropertyRead ReadProperty(const std::wstring& path) override;
    // The body's zoom is kept apart from its style: litehtml has no zoom, so
    // the drawing is scaled instead and the layout keeps its width.
    void PutProperty(const std::wstring& path, const std::wstring& value) override;
    void AddUserStyleSheet(const std::string& css) override;
    // The view and the body refer to this document and must not outlive it.
    std::unique_ptr<PageView> GetView() override;
    std::unique_ptr<BodyElement> GetBody() override;
    void Draw(Canvas& canvas, PixelSize size) override;

    // For the view and the body.
    void SetExtent(PixelSize extent) { extent_ = extent; }
    // The laid-out content's size: at least the layout width, as wide as the
    // widest content and exactly as tall as the content; times the zoom.
    std::optional<PixelSize> ContentSize();

private:
    Status Load(std::string_view bytes, std::string base);
    bool Parse();
    // Lays the page out at the width unless it already is.
    bool LayOut(int width);
    // The layout width for a drawing or an extent this wide: less by the zoom.
    int LayoutWidthFor(int width) const;

    // Declared before the document, which deletes its fonts through the
    // container when it goes.
    TextRenderer text_;
    ImageStore images_;
    PageContainer container_;
    litehtml::context context_;
    std::string source_;  // the UTF-8 text that litehtml parses
    std::string base_;    // the document's path, or empty for memory input
    std::string stream_base_;  // the base that the next stream load takes
    BodyStyle body_style_;
    double zoom_ = 1;
    std::string user_css_;  // the user's style sheets, in the order given
    bool loaded_ = false;
    bool styles_changed_ = false;
    std::optional<PixelSize> extent_;
    std::optional<int> layout_width_;
    std::shared_ptr<litehtml::document> document_;
};

// Pixels from HIMETRIC at 96 pixels per inch, rounded to nearest.
int32_t PixelsFromHimetric(int32_t himetric);

}  // namespace vellis::native
