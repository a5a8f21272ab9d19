// The application layer: litehtml's drawing container for one page. It
// answers litehtml's questions about fonts, images, the viewport and the
// language, and draws with the text layer and the cairo painters into the
// cairo context that litehtml hands back as its drawing handle.
#pragma once

#include <string>
#include <vector>

#include <litehtml/litehtml.h>

#include "render/html_engine.h"
#include "render/litehtml/clip_stack.h"
#include "render/litehtml/custom_elements.h"
#include "render/litehtml/document_mode.h"
#include "render/litehtml/image_store.h"
#include "render/litehtml/deadline_watch.h"
#include "render/litehtml/paint_effects.h"
#include "render/litehtml/text_renderer.h"

namespace vellis::native {

class PageContainer final : public litehtml::document_container {
public:
    PageContainer(TextRenderer& text, ImageStore& images);
    ~PageContainer() = default;

    // When the request's time is up: from then on the callbacks litehtml
    // makes for every element and word (making the element, measuring and
    // drawing the word) throw DeadlinePassed.
    void SetDeadline(const Deadline& deadline) { deadline_.Watch(deadline); }
    // What relative URLs resolve against: the document's path, or empty.
    void SetBase(std::string base) { base_ = std::move(base); }
    // The viewport that media queries and vw/vh units refer to; litehtml
    // reads it while parsing.
    void SetViewport(PixelSize viewport) { viewport_ = viewport; }
    // The width to lay out at: the client area's width.
    void SetLayoutWidth(int width) { layout_width_ = width; }
    // Declarations for the body's inline style, used by the next parse.
    void SetBodyDeclarations(std::string declarations) { elements_.body_declarations = std::move(declarations); }
    // The compatibility mode of the next parse.
    void SetDocumentMode(DocumentMode mode);
    // Before each parse: the markup of the page's <svg> elements, in order
    // (see InlineSvgMarkup). litehtml measures every word in order while it
    // parses, until EndParsing().
    void BeginParsing(std::vector<std::string> inline_svg);
    void EndParsing() { measuring_words_ = false; }
    // Before each layout of the parsed page.
    void BeginLayout() { elements_.flow->BeginLayout(); }
    // After each layout, before the drawing.
    void EndLayout() { elements_.flow->EndLayout(); }
    // The picture a src attribute names, as the page's images resolve it.
    const LoadedImage* FindPicture(const char* src) { return FindImage(src, nullptr); }
    // Before each drawing: the page's area, which the root background fills.
    void BeginDrawing(const litehtml::position& page);
    // After each drawing, before the context is read.
    void EndDrawing(cairo_t* cr) { effects_.EndDrawing(cr); }
    // After parsing and after each layout: the effects litehtml leaves out.
    void CollectEffects(const litehtml::element::ptr& root) { effects_.Collect(root, this); }
    void CutOverflowingLines(const litehtml::element::ptr& root);
    // Whether a style sheet imported since the last parse may use them.
    bool StylesMentionEffects() const { return styles_mention_effects_; }
    // Whether one may use vw, vh, vmin or vmax.
    bool StylesMentionViewportUnits() const { return styles_mention_viewport_units_; }
    // Whether one may lay out flex or grid containers.
    bool StylesMentionFlexOrGrid() const { return styles_mention_flex_or_grid_; }

    const std::string& caption() const { return caption_; }
    // Whether a style sheet imported since the last parse may set a
    // right-to-left direction.
    bool StylesMentionRightToLeft() const { return styles_mention_rtl_; }

    litehtml::uint_ptr create_font(const litehtml::tchar_t* face_name, int size, int weight,
                                   litehtml::font_style italic, unsigned int decoration,
                                   litehtml::font_metrics* fm) override;
    void delete_font(litehtml::uint_ptr font) override;
    int text_width(const litehtml::tchar_t* text, litehtml::uint_ptr font) override;
    void draw_text(litehtml::uint_ptr hdc, const litehtml::tchar_t* text, litehtml::uint_ptr font,
                   litehtml::web_color color, const litehtml::position& pos) override;
    int pt_to_px(int pt) const override;
    int get_default_font_size() const override;
    const litehtml::tchar_t* get_default_font_name() const override;
    void draw_list_marker(litehtml::uint_ptr hdc, const litehtml::list_marker& marker) override;
    void load_image(const litehtml::tchar_t* src, const litehtml::tchar_t* baseurl, bool redraw_on_ready) override;
    void get_image_size(const litehtml::tchar_t* src, const litehtml::tchar_t* baseurl, litehtml::size& sz) override;
    void draw_background(litehtml::uint_ptr hdc, const litehtml::background_paint& bg) override;
    void draw_borders(litehtml::uint_ptr hdc, const litehtml::borders& borders, const litehtml::position& draw_pos,
                      bool root) override;
    void set_caption(const litehtml::tchar_t* caption) override;
    void set_base_url(const litehtml::tchar_t* base_url) override;
    void link(const std::shared_ptr<litehtml::document>& doc, const litehtml::element::ptr& el) override;
    void on_anchor_click(const litehtml::tchar_t* url, const litehtml::element::ptr& el) override;
    void set_cursor(const litehtml::tchar_t* cursor) override;
    void transform_text(litehtml::tstring& text, litehtml::text_transform tt) override;
    void import_css(litehtml::tstring& text, const litehtml::tstring& url, litehtml::tstring& baseurl) override;
    void set_clip(const litehtml::position& pos, const litehtml::border_radiuses& bdr_radius, bool valid_x,
                  bool valid_y) override;
    void del_clip() override;
    void get_client_rect(litehtml::position& client) const override;
    std::shared_ptr<litehtml::element> create_element(const litehtml::tchar_t* tag_name,
                                                      const litehtml::string_map& attributes,
                                                      const std::shared_ptr<litehtml::document>& doc) override;
    void get_media_features(litehtml::media_features& media) const override;
    void get_language(litehtml::tstring& language, litehtml::tstring& culture) const override;
    void split_text(const char* text, const std::function<void(const litehtml::tchar_t*)>& on_word,
                    const std::function<void(const litehtml::tchar_t*)>& on_space) override;

private:
    const LoadedImage* FindImage(const char* src, const char* baseurl);
    PaintEffects::ImageLookup ImageLookup();
    std::shared_ptr<litehtml::element> CreateInlineSvg(const std::shared_ptr<litehtml::document>& doc);

    TextRenderer& text_;
    ImageStore& images_;
    DeadlineWatch deadline_;
    ClipStack clips_;
    std::string base_;
    ElementSettings elements_;
    // Words are measured in whole pixels. While a page is parsed, which
    // measures its words in order, each width is rounded with the fraction
    // carried on from the words before, so that a line's words end where
    // the unrounded widths would put them, as in browsers.
    bool measuring_words_ = false;
    double width_carry_ = 0;
    std::string caption_;
    bool styles_mention_rtl_ = false;
    bool styles_mention_effects_ = false;
    bool styles_mention_viewport_units_ = false;
    bool styles_mention_flex_or_grid_ = false;
    PaintEffects effects_;
    std::vector<std::string> inline_svg_;
    std::size_t next_inline_svg_ = 0;
    PixelSize viewport_{0, 0};
    int layout_width_ = 0;
    litehtml::position page_;
};

}  // namespace vellis::native
