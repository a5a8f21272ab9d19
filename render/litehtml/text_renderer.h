// The text layer: fonts made with pango from CSS font requests, their
// metrics, text widths (cached per font) and text drawn with decorations
// (shaped layouts cached per font).
// Each renderer has its own context on its thread's font map; the list of
// installed families and the text lock are the process's.
#pragma once

#include <cairo.h>
#include <pango/pango.h>

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>

#include "render/litehtml/drawing_colour.h"
#include "render/litehtml/font_families.h"
#include "render/litehtml/gobject_owners.h"

namespace vellis::native {

struct FontRequest {
    std::string css_families;  // a CSS font-family value
    int size_px = 16;
    int weight = 400;
    bool italic = false;
    bool underline = false;
    bool line_through = false;
    bool overline = false;
};

struct FontMetrics {
    int ascent = 0;   // from the top of the line box to the baseline
    int descent = 0;  // from the baseline to the bottom of the line box
    int height = 0;   // ascent + descent: the font's line height
    int x_height = 0;
    int size_px = 0;  // the font's size
};

class TextRenderer {
public:
    using FontHandle = std::uintptr_t;  // 0 is no font

    TextRenderer();
    ~TextRenderer();
    TextRenderer(const TextRenderer&) = delete;
    TextRenderer& operator=(const TextRenderer&) = delete;

    FontHandle CreateFont(const FontRequest& request, FontMetrics* metrics);
    void DeleteFont(FontHandle font);

    // The metrics the font was created with; null for an unknown font.
    const FontMetrics* MetricsOf(FontHandle font);

    // The advance width of the text in pixels; 0 for an unknown font.
    int TextWidth(const std::string& text, FontHandle font);
    // The same, unrounded.
    double ExactTextWidth(const std::string& text, FontHandle font);

    // Draws the text with its left end at x and its baseline at `baseline`,
    // with the font's decorations across its width.
    void DrawText(cairo_t* cr, const std::string& text, FontHandle font, const DrawingColour& color, int x, int baseline);

    // Adds the outlines of the text's glyphs, placed as DrawText places them,
    // to the context's path (for shadows).
    void AddTextPath(cairo_t* cr, const std::string& text, FontHandle font, int x, int baseline);

    const FontFamilyResolver& families() const;

    // How many glyphs of the texts shaped for drawing so far no installed
    // font had (each distinct text of a font counted once).
    std::size_t missing_glyphs() const { return missing_glyphs_; }

private:
    struct Font;

    Font* Find(FontHandle font);
    // The text's width, with the text lock held.
    double Width(Font& font, const std::string& text);
    // A layout of the text in the font, shaped once and kept for later draws.
    PangoLayout* ShapedForDrawing(Font& font, const std::string& text);

    GObjectOwner<PangoFontMap> font_map_;
    GObjectOwner<PangoContext> context_;
    std::map<FontHandle, std::unique_ptr<Font>> fonts_;
    FontHandle next_handle_ = 1;
    std::size_t missing_glyphs_ = 0;
};

}  // namespace vellis::native
