// The engine document on litehtml: loading (encoding decided here, tabs of
// preformatted text expanded), properties by path, layout at the extent's
// width, the content's measured size and drawing into a PixelCanvas. The page
// is parsed when it is first laid out or its body is asked for, so that the
// body style, the user's style sheets and the viewport set after loading are
// in the one parse.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include <litehtml/litehtml.h>

#include "render/html_engine.h"
#include "render/litehtml/band_culling.h"
#include "render/litehtml/body_style.h"
#include "render/litehtml/document_mode.h"
#include "render/litehtml/image_store.h"
#include "render/litehtml/page_container.h"
#include "render/litehtml/pixel_canvas.h"
#include "render/litehtml/text_renderer.h"

namespace vellis::native {

class LitehtmlDocument final : public EngineDocument {
public:
    LitehtmlDocument();
    ~LitehtmlDocument() override;

    void SetDeadline(const Deadline& deadline) override;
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
    // Adds the drawing to the canvas; it is made when the canvas's pixels are
    // read, each band walking only the elements that can paint into it.
    void Draw(Canvas& canvas, PixelSize size) override;
    void LayOut(Canvas& canvas, PixelSize size) override;

    // For the view and the body. The first extent after loading is also the
    // viewport that media queries and vw/vh units refer to.
    void SetExtent(PixelSize extent);
    // The laid-out content's size: at least the layout width, as wide as the
    // widest content and exactly as tall as the content; times the zoom.
    std::optional<PixelSize> ContentSize();
    // Glyphs drawn so far that no installed font has (drawn as boxes).
    std::size_t MissingGlyphs() const { return text_.missing_glyphs(); }
    // The bytes of the loaded page's text, which its element tree grows with.
    std::size_t TextBytes() const { return source_.size(); }
    // The root element laid out at the extent's width, for inspecting the
    // layout; null without a loaded page or an extent.
    litehtml::element::ptr LaidOutRoot();

private:
    Status Load(std::string_view bytes, std::string base);
    // Parses the page unless it is parsed with the body style, the style
    // sheets and the viewport as they are now.
    bool EnsureParsed();
    bool Parse();
    // Lays the page out at the width unless it already is.
    bool LayOutAt(int width);
    // The band culling of the current layout.
    const BandCulling& Culling();
    void PaintBand(cairo_t* cr, const PixelRect& band, PixelSize size);
    // The layout width for a drawing or an extent this wide: less by the zoom.
    int LayoutWidthFor(int width) const;

    // Declared before the document, which deletes its fonts through the
    // container when it goes.
    TextRenderer text_;
    ImageStore images_;
    PageContainer container_;
    DocumentMode mode_ = DocumentMode::Standards;
    std::string source_;  // the UTF-8 text that litehtml parses
    std::string base_;    // the document's path, or empty for memory input
    std::string stream_base_;  // the base that the next stream load takes
    Deadline deadline_;
    BodyStyle body_style_;
    double zoom_ = 1;
    std::string user_css_;  // the user's style sheets, in the order given
    bool loaded_ = false;
    // Of the page text; the container tells about its style sheets.
    bool may_hold_right_to_left_ = false;
    bool may_have_effects_ = false;
    bool may_use_viewport_units_ = false;
    bool may_use_flex_or_grid_ = false;
    bool styles_changed_ = false;
    std::optional<PixelSize> extent_;
    std::optional<PixelSize> viewport_;         // the initial extent
    std::optional<PixelSize> parsed_viewport_;  // the viewport of the last parse
    std::optional<int> layout_width_;
    std::shared_ptr<litehtml::document> document_;
    // Declared after the document, whose elements it points to.
    std::optional<BandCulling> culling_;
};

// Pixels from HIMETRIC at 96 pixels per inch, rounded to nearest.
int32_t PixelsFromHimetric(int32_t himetric);

}  // namespace vellis::native
