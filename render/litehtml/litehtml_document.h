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

    void SetDeadline(const Deadline& deadline) override;
    void SetStreamBase(const char* path) override;

    Status LoadFromStream(const void* bytes, uint32_t length) override;
    Status LoadFromFile(const char* path) override;
    PropertyRead ReadProperty(const std::wstring& path) override;
    void PutProperty(const std::wstring& path, const std::wstring& value) override;
    // The view and the body refer to this document and must not outlive it.
    std::unique_ptr<PageView> GetView() override;
    std::unique_ptr<BodyElement> GetBody() override;
    void Draw(Canvas& canvas, PixelSize size) override;

    // For the view and the body. The first extent after loading is also the
    // viewport that media queries and vw/vh units refer to.
    void SetExtent(PixelSize extent);
    // The laid-out content's size: at least the layout width, as wide as the
    // widest content and exactly as tall as the content.
    std::optional<PixelSize> ContentSize();
    // Glyphs drawn so far that no installed font has (drawn as boxes).
    std::size_t MissingGlyphs() const { return text_.missing_glyphs(); }
    // The root element laid out at the extent's width, for inspecting the
    // layout; null without a loaded page or an extent.
    litehtml::element::ptr LaidOutRoot();

private:
    Status Load(std::string_view bytes, std::string base);
    bool Parse();
    // Lays the page out at the width unless it already is.
    bool LayOut(int width);

    // Declared before the document, which deletes its fonts through the
    // container when it goes.
    TextRenderer text_;
    ImageStore images_;
    PageContainer container_;
    litehtml::context context_;
    std::string source_;  // the UTF-8 text that litehtml parses
    std::string base_;    // the document's path, or empty for memory input
    std::string stream_base_;  // the base that the next stream load takes
    Deadline deadline_;
    BodyStyle body_style_;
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
};

// Pixels from HIMETRIC at 96 pixels per inch, rounded to nearest.
int32_t PixelsFromHimetric(int32_t himetric);

}  // namespace vellis::native
