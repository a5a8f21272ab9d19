// The text layer: fonts made with pango from CSS font requests, their
// metrics, text widths (cached per font) and text drawn with decorations
// (shaped layouts cached per font); the faces that draw the characters a
// font's own faces lack, as browsers choose them.
// Each renderer has its own context on its thread's font map; the list of
// installed families and the text lock are the process's.
#pragma once

#include <cairo.h>
#include <pango/pango.h>

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "render/litehtml/drawing_colour.h"
#include "render/litehtml/fallback_faces.h"
#include "render/litehtml/font_families.h"
#include "render/litehtml/gobject_owners.h"

namespace vellis::native {

struct FontRequest {
    std::string css_families;  // a CSS font-family value
    std::string language;      // of the content, lower case; empty for none
    int size_px = 16;
    double exact_size_px = 0;  // the size as browsers keep it; 0: size_px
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
    int text_ascent = 0;   // the primary face's own ascent and descent,
    int text_descent = 0;  // without its line gap
    int x_height = 0;
    double exact_x_height = 0;  // unrounded: what an ex is in this font
    int size_px = 0;            // the font's size, as litehtml asked for it
    double exact_size_px = 0;   // and as it is drawn
};

class TextRenderer {
public:
    using FontHandle = std::uintptr_t;  // 0 is no font

    // On the calling thread's font map (ThreadFontMap).
    TextRenderer();
    // On the given map, which the caller only uses with the text lock held.
    explicit TextRenderer(GObjectOwner<PangoFontMap> font_map);
    ~TextRenderer();
    TextRenderer(const TextRenderer&) = delete;
    TextRenderer& operator=(const TextRenderer&) = delete;

    FontHandle CreateFont(const FontRequest& request, FontMetrics* metrics);
    // Makes the font as CreateFont would and lets it go: what pango and
    // fontconfig keep of it in the font map makes the same font quick to
    // create later in any renderer on that map.
    void PrepareFont(const FontRequest& request);
    void DeleteFont(FontHandle font);

    // The metrics the font was created with; null for an unknown font.
    const FontMetrics* MetricsOf(FontHandle font);

    // The fonts that draw the pieces (words and spaces, in order) of a run
    // of text in the font, one per piece: the font itself, or one like it
    // that also draws with faces other than its first, and whose line
    // metrics reach as far up and down as each face it draws with, as a
    // browser's line grows to the faces it uses. The faces are Chromium's:
    // each character in the first of the font's own faces that has it;
    // the characters none of them has in the face fontconfig gives for the
    // first of them in each run of one script (FallbackFaces), which then
    // draws every character of that run that it has, the first of those
    // left choosing the next face. The fonts made here live as long as
    // `font`.
    std::vector<FontHandle> FontsOfPieces(FontHandle font, const std::vector<std::string_view>& pieces);

    // The advance width of the text in pixels; 0 for an unknown font.
    int TextWidth(const std::string& text, FontHandle font);
    // The same, unrounded.
    double ExactTextWidth(const std::string& text, FontHandle font);
    // The same for a text that is only measured, not drawn as it stands (a
    // pair of characters measured for their kerning): it is not kept shaped.
    double MeasuredTextWidth(const std::string& text, FontHandle font);

    // Draws the text with its left end at x and its baseline at `baseline`,
    // with the font's decorations across its width.
    void DrawText(cairo_t* cr, const std::string& text, FontHandle font, const DrawingColour& color, int x, int baseline);

    // Adds the outlines of the text's glyphs, placed as DrawText places them,
    // to the context's path (for shadows).
    void AddTextPath(cairo_t* cr, const std::string& text, FontHandle font, int x, int baseline);

    // Whether a text measured is shaped in a layout of its own and kept for
    // drawing it (the default); a document that is only measured does without.
    void KeepMeasuredShapes(bool keep) { keep_measured_shapes_ = keep; }

    // How many glyphs of the texts shaped for drawing so far no installed
    // font had (each distinct text of a font counted once).
    std::size_t missing_glyphs() const { return missing_glyphs_; }

private:
    struct Shaped;
    struct Font;

    Font* Find(FontHandle font);
    // A width known to the font, else measured with the text lock taken.
    double KnownOrLockedWidth(const std::string& text, FontHandle font, bool keep_shape);
    // The members below that work with pango are called with the text lock
    // held.
    FontHandle AddFont(const FontRequest& request, const std::string& families, FontMetrics* metrics);
    std::unique_ptr<Font> MakeFont(const FontRequest& request, const std::string& families);
    // The face of the family in the font's size, weight and style.
    PangoFont* FaceOf(Font& font, const std::string& family);
    // The index of the first of the font's own faces with the character, or -1.
    int OwnFaceWith(Font& font, std::uint32_t character);
    // The font's own families, then the other faces that draw the characters
    // of the text; one index into that list per character.
    std::vector<std::uint8_t> FacesOfCharacters(Font& font, const std::vector<std::uint32_t>& characters,
                                                std::vector<std::string>& families);
    FontHandle FontWithFaces(FontHandle base, const std::vector<std::string>& families,
                             const std::vector<bool>& used);
    // The text's width; its shape kept for drawing where `keep_shape` and
    // KeepMeasuredShapes allow.
    double Width(Font& font, const std::string& text, bool keep_shape = true);
    // A new layout of the text in the font.
    GObjectOwner<PangoLayout> Shape(Font& font, const std::string& text);
    // The text in the font, shaped once and kept for later draws.
    Shaped& ShapedForDrawing(Font& font, const std::string& text);

    GObjectOwner<PangoFontMap> font_map_;
    GObjectOwner<PangoContext> context_;
    FallbackFaces fallback_faces_;
    std::map<FontHandle, std::unique_ptr<Font>> fonts_;
    FontHandle next_handle_ = 1;
    std::size_t missing_glyphs_ = 0;
    bool keep_measured_shapes_ = true;
    std::vector<cairo_glyph_t> glyph_scratch_;  // reused by DrawText
};

}  // namespace vellis::native
