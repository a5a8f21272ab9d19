/*
 * Turns font requests into handles, and text with a handle into widths, paths and drawn glyphs, by
 * way of pango. Each handle leads to a Font that gathers what has been worked out for it: metrics,
 * decoration lines, loaded faces, widths and shaped texts. FontsOfPieces may exchange a handle for
 * a variant that names fallback faces, and measuring and drawing then go on with the variant.
 * Pango is used under SharedTextLock, which the outer functions take; helpers such as Width,
 * Shape, FaceOf and AddFont expect it held, and a function that takes it must not be called from
 * one that holds it.
 */
#include "render/litehtml/text_renderer.h"

#include <pango/pangocairo.h>

#include <algorithm>
#include <cmath>
#include <mutex>

#include "base/text_helpers.h"
#include "render/litehtml/cairo_owners.h"
#include "render/litehtml/engine_startup.h"
#include "render/litehtml/laid_glyphs.h"
#include "render/litehtml/line_metrics.h"

namespace vellis::native {
namespace {

constexpr double kScreenDpi = 96.0;
// Per font. The cache is emptied as a whole when it is full, just before the next width goes in.
constexpr std::size_t kMaxCachedWidths = 20000;
// Shaped texts kept for drawing, per font. litehtml draws a page word by word
// and most words recur, so most draws reuse a shaped text; a word measured
// while the cache has room is shaped then and drawn from that shape: its
// glyphs where pango itemizes and shapes it into one run (ShapeOneLine), a
// layout of it otherwise. A cache that fills while drawing is emptied and
// refilled.
constexpr std::size_t kMaxCachedLayouts = 1024;

// Halves go away from zero: 1536 units are 1.5 pixels and give 2, -1536 gives -2.
int RoundedPixels(int units) { return static_cast<int>(std::lround(static_cast<double>(units) / PANGO_SCALE)); }

struct Line {
    int offset;     // below the baseline, pixels (negative: above)
    int thickness;  // pixels, at least 1
};

// How far a face's lines reach above and below the baseline, its line gap
// shared between the two, as in a line of `line-height: normal`.
struct Extent {
    int above = 0;
    int below = 0;
};

std::optional<Extent> ExtentOf(PangoFont* face, double size_px) {
    const std::optional<LineMetrics> line = FontLineMetrics(face, size_px);
    if (!line) return std::nullopt;
    // The odd pixel of a gap goes below: a gap of 5 adds 2 above and 3 below.
    return Extent{line->ascent + line->line_gap / 2, line->descent + (line->line_gap - line->line_gap / 2)};
}

// Marks and joiners are drawn in the face of the character they follow.
bool FollowsPreviousCharacter(std::uint32_t c) {
    // U+200D is the zero width joiner, and the two ranges are the variation selectors.
    return g_unichar_ismark(c) || c == 0x200D || (c >= 0xFE00 && c <= 0xFE0F) || (c >= 0xE0100 && c <= 0xE01EF);
}

// The script a character counts in when text is cut into runs of one
// script: characters common to all scripts go with those around them, and
// Japanese text is one run of Han and kana.
GUnicodeScript RunScriptOf(std::uint32_t c) {
    const GUnicodeScript script = g_unichar_get_script(c);
    switch (script) {
        case G_UNICODE_SCRIPT_HIRAGANA:
        case G_UNICODE_SCRIPT_KATAKANA:
            return G_UNICODE_SCRIPT_HAN;
        case G_UNICODE_SCRIPT_INHERITED:
        case G_UNICODE_SCRIPT_UNKNOWN:
            // Treated as common, so that marks and unassigned characters do not cut a run in two.
            return G_UNICODE_SCRIPT_COMMON;
        default:
            return script;
    }
}

// FacesOfCharacters returns its indexes as bytes, so it adds no fallback face once the list is
// this long.
constexpr std::size_t kMaxFacesOfARun = 255;

}  // namespace

// A text shaped in a font: either its glyphs as pango would lay them out, or
// a layout of it. `drawn` once it has been drawn (a layout's missing glyphs
// are counted then, its baseline and glyphs taken from it).
struct TextRenderer::Shaped {
    explicit Shaped(GObjectOwner<PangoLayout> shaped) : layout(std::move(shaped)) {}
    // Counts as drawn from the start: the line brings its own baseline, and there is no layout for
    // ShapedForDrawing to take anything from.
    explicit Shaped(ShapedLine line)
        : drawn(true), baseline(line.baseline), glyphs(std::move(line.glyphs)), faces(std::move(line.faces)) {}

    GObjectOwner<PangoLayout> layout;  // none until a path is asked of glyphs
    bool drawn = false;
    int baseline = 0;                  // below the layout's top, pango units
    std::optional<LaidGlyphs> glyphs;  // none: drawn through pango's renderer
    std::vector<GObjectOwner<PangoFont>> faces;  // own the glyphs' fonts
};

struct TextRenderer::Font {
    // Kept so that FontWithFaces can make a variant from the same request with a longer list of
    // families.
    FontRequest request;
    std::vector<std::string> families;  // its own faces, in order
    FontDescriptionOwner description;
    AttrListOwner attributes;  // the description, as a layout of it holds it
    GObjectOwner<PangoLayout> layout;
    FontMetrics metrics;
    bool underline = false;
    bool line_through = false;
    bool overline = false;
    Line underline_line{1, 1};
    Line strike_line{-4, 1};
    Line over_line{-12, 1};
    std::unordered_map<std::string, double> widths;
    std::unordered_map<std::string, Shaped> shaped;
    std::map<std::string, GObjectOwner<PangoFont>> faces;  // by family
    std::unordered_map<std::uint32_t, int> own_face_of;    // see OwnFaceWith
    std::map<std::string, FontHandle> variants;            // see FontWithFaces
};

TextRenderer::TextRenderer() : TextRenderer(GObjectOwner<PangoFontMap>()) {}

// Works with the font map it is given, or with the one ThreadFontMap returns when that is null.
// All layouts and faces made later come from this one context and map, so the options set here
// hold for measuring and drawing alike.
TextRenderer::TextRenderer(GObjectOwner<PangoFontMap> font_map) {
    const std::lock_guard<std::mutex> lock(SharedTextLock());
    font_map_ = font_map ? std::move(font_map) : ThreadFontMap();
    context_.reset(pango_font_map_create_context(font_map_.get()));
    pango_cairo_context_set_resolution(context_.get(), kScreenDpi);
    CairoFontOptions options(cairo_font_options_create());
    cairo_font_options_set_antialias(options.get(), CAIRO_ANTIALIAS_GRAY);
    cairo_font_options_set_hint_style(options.get(), CAIRO_HINT_STYLE_SLIGHT);
    cairo_font_options_set_hint_metrics(options.get(), CAIRO_HINT_METRICS_OFF);
    pango_cairo_context_set_font_options(context_.get(), options.get());
    // Text as wide as browsers make it: fractional advances, not each
    // glyph rounded to whole pixels.
    pango_context_set_round_glyph_positions(context_.get(), FALSE);
    // Set explicitly, because a pango context otherwise takes the language of the process's
    // locale, and the choice of faces could change with it.
    pango_context_set_language(context_.get(), pango_language_from_string("en"));
}

TextRenderer::~TextRenderer() {
    // The members are released by hand because the lock ends with this body; left to their own
    // destructors, they would go after it, without the lock.
    const std::lock_guard<std::mutex> lock(SharedTextLock());
    fonts_.clear();
    context_.reset();
    font_map_.reset();
}

TextRenderer::FontHandle TextRenderer::CreateFont(const FontRequest& request, FontMetrics* metrics) {
    const std::lock_guard<std::mutex> lock(SharedTextLock());
    const LanguageFaces* language = fallback_faces_.GenericFacesOf(request.language);
    return AddFont(request, InstalledFontFamilies().Resolve(request.css_families, language), metrics);
}

// No handle comes of this: the font is made and dropped at once, so only what the libraries
// themselves keep from loading it remains.
void TextRenderer::PrepareFont(const FontRequest& request) {
    const std::lock_guard<std::mutex> lock(SharedTextLock());
    const LanguageFaces* language = fallback_faces_.GenericFacesOf(request.language);
    MakeFont(request, InstalledFontFamilies().Resolve(request.css_families, language));
}

TextRenderer::FontHandle TextRenderer::AddFont(const FontRequest& request, const std::string& families,
                                               FontMetrics* metrics) {
    std::unique_ptr<Font> font = MakeFont(request, families);
    if (metrics != nullptr) *metrics = font->metrics;
    // Handles only count upwards, so the handle of a deleted font finds nothing rather than some
    // newer font.
    const FontHandle handle = next_handle_++;
    fonts_.emplace(handle, std::move(font));
    return handle;
}

std::unique_ptr<TextRenderer::Font> TextRenderer::MakeFont(const FontRequest& request, const std::string& families) {
    auto font = std::make_unique<Font>();
    font->request = request;
    for (std::string_view family : SplitAt(families, ',')) font->families.emplace_back(family);
    font->description.reset(pango_font_description_new());
    PangoFontDescription* description = font->description.get();
    pango_font_description_set_family(description, families.c_str());
    // The fractional size wins when it is given; otherwise the whole one counts, raised to at
    // least 1. A size of 12.5 becomes 12800 pango units, and being absolute it is not scaled by
    // the context's resolution.
    const double size = request.exact_size_px > 0 ? request.exact_size_px : std::max(1, request.size_px);
    pango_font_description_set_absolute_size(description, size * PANGO_SCALE);
    pango_font_description_set_weight(description, static_cast<PangoWeight>(std::clamp(request.weight, 100, 1000)));
    pango_font_description_set_style(description, request.italic ? PANGO_STYLE_ITALIC : PANGO_STYLE_NORMAL);

    font->attributes.reset(pango_attr_list_new());
    pango_attr_list_insert(font->attributes.get(), pango_attr_font_desc_new(description));
    font->layout.reset(pango_layout_new(context_.get()));
    pango_layout_set_font_description(font->layout.get(), description);
    font->underline = request.underline;
    font->line_through = request.line_through;
    font->overline = request.overline;

    // Lines as browsers build them: from the primary face's own metrics,
    // and its decorations where it has them; pango's metrics of the font
    // for what it lacks.
    GObjectOwner<PangoFont> primary(pango_font_map_load_font(font_map_.get(), context_.get(), description));
    const std::optional<LineMetrics> line = FontLineMetrics(primary.get(), size);
    std::optional<DecorationMetrics> decorations = FontDecorationMetrics(primary.get());
    int ascent = 0, descent = 0, gap = 0;
    double x_height = 0;
    // After this block decorations has a value in every case, which the lines below rely on when
    // they dereference it.
    if (!line || !decorations) {
        FontMetricsOwner pango_metrics(pango_context_get_metrics(context_.get(), description, nullptr));
        ascent = RoundedPixels(pango_font_metrics_get_ascent(pango_metrics.get()));
        descent = RoundedPixels(pango_font_metrics_get_descent(pango_metrics.get()));
        // Kept from going negative, since pango gives a height of 0 for a font that does not state
        // one.
        gap = std::max(0, RoundedPixels(pango_font_metrics_get_height(pango_metrics.get())) - ascent - descent);
        decorations = DecorationMetrics{pango_font_metrics_get_underline_position(pango_metrics.get()),
                                        pango_font_metrics_get_underline_thickness(pango_metrics.get()),
                                        pango_font_metrics_get_strikethrough_position(pango_metrics.get()),
                                        pango_font_metrics_get_strikethrough_thickness(pango_metrics.get())};
    }
    if (line) {
        ascent = line->ascent;
        descent = line->descent;
        gap = line->line_gap;
        x_height = line->x_height;
    }
    // The line gap, when the font has one, is shared above and below the text.
    font->metrics.ascent = ascent + gap / 2;
    // An ascent of 14, a descent of 4 and a gap of 1 make 14 above, 5 below and a height of 19;
    // text_ascent and text_descent stay at 14 and 4, without the gap.
    font->metrics.descent = descent + (gap - gap / 2);
    font->metrics.height = font->metrics.ascent + font->metrics.descent;
    font->metrics.text_ascent = ascent;
    font->metrics.text_descent = descent;
    font->metrics.size_px = std::max(1, request.size_px);
    font->metrics.exact_size_px = size;

    // Pango counts positions upwards from the baseline and Line counts downwards, hence the minus:
    // an underline at -1536 units lies 2 pixels below, a strikethrough at 4096 units gets the
    // offset -4. The underline is kept at least 1 pixel below the baseline, and no line is thinner
    // than 1 pixel.
    font->underline_line = {std::max(1, RoundedPixels(-decorations->underline_position)),
                            std::max(1, RoundedPixels(decorations->underline_thickness))};
    font->strike_line = {RoundedPixels(-decorations->strikethrough_position),
                         std::max(1, RoundedPixels(decorations->strikethrough_thickness))};
    // Starts at the top of the text itself, without the line gap, and borrows the underline's
    // thickness.
    font->over_line = {-ascent, font->underline_line.thickness};

    // The x-height in whole pixels is the height of the ink of an x, or half the ascent where the
    // x leaves no ink. The exact one prefers the value the face states. The text left in this
    // layout does no harm, as Width sets its own before measuring with it.
    pango_layout_set_text(font->layout.get(), "x", 1);
    PangoRectangle ink;
    pango_layout_get_pixel_extents(font->layout.get(), &ink, nullptr);
    font->metrics.x_height = ink.height > 0 ? ink.height : ascent / 2;
    font->metrics.exact_x_height = x_height > 0 ? x_height : font->metrics.x_height;
    return font;
}

void TextRenderer::DeleteFont(FontHandle font) {
    const std::lock_guard<std::mutex> lock(SharedTextLock());
    const auto found = fonts_.find(font);
    if (found == fonts_.end()) return;
    // Variants have handles of their own in fonts_ and would stay behind without their font. An
    // entry can also hold the font's own handle, where FontWithFaces found nothing to change;
    // erasing that here would destroy the map this loop walks.
    for (const auto& variant : found->second->variants) {
        if (variant.second != font) fonts_.erase(variant.second);
    }
    fonts_.erase(found);
}

// The Font sits behind a unique_ptr, so the pointer stays good while other fonts are added, which
// FontWithFaces relies on; it ends when the font is deleted.
TextRenderer::Font* TextRenderer::Find(FontHandle font) {
    const auto found = fonts_.find(font);
    return found == fonts_.end() ? nullptr : found->second.get();
}

const FontMetrics* TextRenderer::MetricsOf(FontHandle handle) {
    const Font* font = Find(handle);
    return font == nullptr ? nullptr : &font->metrics;
}

// Loads the family in the font's own size, weight and style. A null result is remembered as well,
// so a family that failed is not tried again. The face belongs to font.faces, and callers only
// borrow it.
PangoFont* TextRenderer::FaceOf(Font& font, const std::string& family) {
    const auto known = font.faces.find(family);
    if (known != font.faces.end()) return known->second.get();
    FontDescriptionOwner description(pango_font_description_copy(font.description.get()));
    pango_font_description_set_family(description.get(), family.c_str());
    GObjectOwner<PangoFont> face(pango_font_map_load_font(font_map_.get(), context_.get(), description.get()));
    return font.faces.emplace(family, std::move(face)).first->second.get();
}

// Gives the index in font.families of the first family whose face has the character, or -1 when
// none has it. Both answers are remembered, so each character goes through the families once per
// font.
int TextRenderer::OwnFaceWith(Font& font, std::uint32_t character) {
    // Spaces and controls go with the text around them.
    if (character <= 0x20) return 0;
    const auto known = font.own_face_of.find(character);
    if (known != font.own_face_of.end()) return known->second;
    int found = -1;
    for (std::size_t i = 0; i < font.families.size() && found < 0; ++i) {
        PangoFont* face = FaceOf(font, font.families[i]);
        if (face != nullptr && pango_font_has_char(face, character)) found = static_cast<int>(i);
    }
    font.own_face_of.emplace(character, found);
    return found;
}

// Gives each character the index in families of the face to draw it with. The font's own faces are
// tried first, which leaves -1 for the holes; the text is then cut into runs of one script, and
// the holes of a run are filled with fallback faces, whose names are appended to families. The
// list must start with the font's own families in their order, as OwnFaceWith's indexes point into
// those.
std::vector<std::uint8_t> TextRenderer::FacesOfCharacters(Font& font, const std::vector<std::uint32_t>& characters,
                                                          std::vector<std::string>& families) {
    // Distinct from -1, so that the search for fallbacks passes over marks and joiners; the last
    // loop gives them the face of the character before.
    constexpr int kFollows = -2;
    const std::size_t count = characters.size();
    std::vector<int> face(count);
    std::vector<GUnicodeScript> script(count);
    for (std::size_t i = 0; i < count; ++i) {
        const std::uint32_t c = characters[i];
        face[i] = i > 0 && FollowsPreviousCharacter(c) ? kFollows : OwnFaceWith(font, c);
        script[i] = RunScriptOf(c);
    }
    // Common characters take the script before them, or after them at the start.
    GUnicodeScript current = G_UNICODE_SCRIPT_COMMON;
    for (std::size_t i = 0; i < count; ++i) {
        if (script[i] == G_UNICODE_SCRIPT_COMMON) {
            script[i] = current;
        } else {
            if (current == G_UNICODE_SCRIPT_COMMON) {
                // Reached at the first character with a script of its own: in "(1) абв" the
                // bracket, digit and space before it become Cyrillic too.
                for (std::size_t j = 0; j < i; ++j) script[j] = script[i];
            }
            current = script[i];
        }
    }
    for (std::size_t start = 0; start < count;) {
        std::size_t end = start;
        while (end < count && script[end] == script[start]) ++end;
        for (std::size_t hole = start; hole < end; ++hole) {
            if (face[hole] != -1) continue;
            const std::string& family = characters[hole] != 0
                                            ? fallback_faces_.FamilyFor(characters[hole], font.request.language)
                                            : std::string();
            PangoFont* fallback = family.empty() ? nullptr : FaceOf(font, family);
            if (fallback == nullptr) {
                face[hole] = 0;  // no face has it
                continue;
            }
            // A family that is already listed keeps its index, so one face never counts as two.
            auto listed = std::find(families.begin(), families.end(), family);
            if (listed == families.end()) {
                if (families.size() >= kMaxFacesOfARun) {
                    face[hole] = 0;
                    continue;
                }
                listed = families.insert(families.end(), family);
            }
            const int index = static_cast<int>(listed - families.begin());
            face[hole] = index;
            // The fallback found for one hole also takes the later holes of the run that it has
            // characters for, so that a word is not patched together from several faces. With one
            // own family, faces of 0, -1, -1, 0 become 0, 1, 1, 0 when the fallback has both.
            for (std::size_t j = hole + 1; j < end; ++j) {
                if (face[j] == -1 && pango_font_has_char(fallback, characters[j])) face[j] = index;
            }
        }
        start = end;
    }
    std::vector<std::uint8_t> faces(count);
    for (std::size_t i = 0; i < count; ++i) {
        // Going forwards, the entry before is already final, so several marks in a row all get the
        // face of their base character. The first character never follows, so i - 1 exists.
        faces[i] = static_cast<std::uint8_t>(face[i] == kFollows ? faces[i - 1] : std::max(0, face[i]));
    }
    return faces;
}

std::vector<TextRenderer::FontHandle> TextRenderer::FontsOfPieces(FontHandle handle,
                                                                  const std::vector<std::string_view>& pieces) {
    // One handle per piece, in the order of the pieces; those that need nothing beyond the first
    // face keep the handle they came with, and so do all of them when it is unknown.
    std::vector<FontHandle> fonts(pieces.size(), handle);
    Font* font = Find(handle);
    if (font == nullptr) return fonts;
    const std::lock_guard<std::mutex> lock(SharedTextLock());
    std::vector<std::uint32_t> characters;
    std::vector<std::size_t> piece_of;
    bool first_face_only = true;
    for (std::size_t i = 0; i < pieces.size(); ++i) {
        const std::string_view piece = pieces[i];
        // A piece that is not valid UTF-8 keeps the given font: stepping through it character by
        // character needs valid text.
        if (!g_utf8_validate(piece.data(), static_cast<gssize>(piece.size()), nullptr)) continue;
        for (const char* c = piece.data(); c < piece.data() + piece.size(); c = g_utf8_next_char(c)) {
            const std::uint32_t character = g_utf8_get_char(c);
            characters.push_back(character);
            // The characters of all pieces form one sequence, so that script runs reach across the
            // borders between pieces; this remembers where each came from.
            piece_of.push_back(i);
            // Anything but 0 ends the quick way out, be it a later face of the font or -1 for
            // none. Marks are left out, as they take the face of their base character.
            if (first_face_only && OwnFaceWith(*font, character) != 0 && !FollowsPreviousCharacter(character)) {
                first_face_only = false;
            }
        }
    }
    if (first_face_only) return fonts;
    std::vector<std::string> families = font->families;
    const std::vector<std::uint8_t> faces = FacesOfCharacters(*font, characters, families);
    std::vector<std::vector<bool>> used(pieces.size());
    for (std::size_t i = 0; i < characters.size(); ++i) {
        std::vector<bool>& of_piece = used[piece_of[i]];
        if (of_piece.empty()) of_piece.assign(families.size(), false);
        of_piece[faces[i]] = true;
    }
    for (std::size_t i = 0; i < pieces.size(); ++i) {
        // Index 0 is skipped, since the first face alone calls for no variant. An empty entry
        // belongs to a piece that gave no characters.
        if (!used[i].empty() && std::find(used[i].begin() + 1, used[i].end(), true) != used[i].end()) {
            fonts[i] = FontWithFaces(handle, families, used[i]);
        }
    }
    return fonts;
}

TextRenderer::FontHandle TextRenderer::FontWithFaces(FontHandle base, const std::vector<std::string>& families,
                                                     const std::vector<bool>& used) {
    Font* font = Find(base);
    if (font == nullptr) return base;
    // The font's own faces always; then the others it uses, in the order
    // they were chosen, so that pango gives each character the face chosen
    // for it: the first of the list that has it.
    std::string list, key;
    bool other_faces = false;
    for (std::size_t i = 0; i < families.size(); ++i) {
        const bool own = i < font->families.size();
        if (own || used[i]) {
            if (!list.empty()) list += ',';
            list += families[i];
        }
        // The key has a digit for each family and, after that of a used fallback, its name,
        // because which fallback stands at a position depends on the text. One own family a and a
        // fallback b, both used, give "11b,".
        key += used[i] ? '1' : '0';
        if (!own && used[i]) {
            key += families[i] + ',';
            other_faces = true;
        }
    }
    const auto known = font->variants.find(key);
    if (known != font->variants.end()) return known->second;

    // The line can only grow from the font's own: 15 above and 4 below with a fallback of 18 and 6
    // make 18 and 6, a height of 24. The loop starts at 1 because the first face is what the
    // font's metrics were made from.
    Extent reach{font->metrics.ascent, font->metrics.descent};
    for (std::size_t i = 1; i < families.size(); ++i) {
        if (!used[i]) continue;
        if (const std::optional<Extent> extent = ExtentOf(FaceOf(*font, families[i]), font->metrics.exact_size_px)) {
            reach.above = std::max(reach.above, extent->above);
            reach.below = std::max(reach.below, extent->below);
        }
    }
    FontHandle variant = base;
    if (other_faces || reach.above != font->metrics.ascent || reach.below != font->metrics.descent) {
        // AddFont rather than CreateFont, since the lock is already held and the families are
        // already resolved. The variant's own metrics come from the first face, so its reach is
        // overwritten afterwards.
        variant = AddFont(font->request, list, nullptr);
        FontMetrics& metrics = Find(variant)->metrics;
        metrics.ascent = reach.above;
        metrics.descent = reach.below;
        metrics.height = reach.above + reach.below;
    }
    // Also recorded when the base font itself will do, so that the next piece using the same faces
    // is answered without measuring them.
    font->variants.emplace(key, variant);
    return variant;
}

// The exact width to the nearest whole pixel: 10752 pango units are 10.5 pixels and give 11.
int TextRenderer::TextWidth(const std::string& text, FontHandle handle) {
    return static_cast<int>(std::lround(ExactTextWidth(text, handle)));
}

double TextRenderer::ExactTextWidth(const std::string& text, FontHandle handle) {
    return KnownOrLockedWidth(text, handle, true);
}

// The same width as ExactTextWidth, but the shape made on the way is not kept, so a later drawing
// may have to shape the text itself.
double TextRenderer::MeasuredTextWidth(const std::string& text, FontHandle handle) {
    return KnownOrLockedWidth(text, handle, false);
}

double TextRenderer::KnownOrLockedWidth(const std::string& text, FontHandle handle, bool keep_shape) {
    Font* font = Find(handle);
    if (font == nullptr || text.empty()) return 0;
    // The widths are this document's own: only pango needs the lock.
    if (const auto cached = font->widths.find(text); cached != font->widths.end()) return cached->second;
    const std::lock_guard<std::mutex> lock(SharedTextLock());
    return Width(*font, text, keep_shape);
}

double TextRenderer::Width(Font& font, const std::string& text, bool keep_shape) {
    // Looked up here too, because DrawText calls this directly.
    if (const auto cached = font.widths.find(text); cached != font.widths.end()) return cached->second;
    // Measuring stops adding shapes once the cache is full and leaves emptying it to
    // ShapedForDrawing, so words already shaped are not lost to words that are only measured.
    const bool keep = keep_shape && keep_measured_shapes_ && font.shaped.size() < kMaxCachedLayouts;
    int units = 0;
    if (std::optional<ShapedLine> line = ShapeOneLine(context_.get(), font.attributes.get(), text)) {
        // Read before the line is moved into the cache below.
        units = line->width;
        // Kept for drawing: its glyphs, or a layout where drawing it takes one
        // (made now, so that the drawing does not shape it again first).
        if (keep && font.shaped.find(text) == font.shaped.end()) {
            if (line->glyphs) {
                font.shaped.emplace(text, Shaped(std::move(*line)));
            } else {
                font.shaped.emplace(text, Shaped(Shape(font, text)));
            }
        }
    } else {
        PangoLayout* layout = font.layout.get();
        // An entry may hold glyphs and no layout, and then there is nothing to measure here; that
        // is also why the next branch assigns over an existing entry instead of only inserting.
        if (const auto shaped = font.shaped.find(text); shaped != font.shaped.end() && shaped->second.layout) {
            layout = shaped->second.layout.get();
        } else if (keep) {
            layout = font.shaped.insert_or_assign(text, Shaped(Shape(font, text))).first->second.layout.get();
        } else {
            // Nothing is to be kept, so the font's one working layout is reused and its former
            // text replaced.
            pango_layout_set_text(layout, text.data(), static_cast<int>(text.size()));
        }
        PangoRectangle logical;
        pango_layout_get_extents(layout, nullptr, &logical);
        units = logical.width;
    }
    const double width = static_cast<double>(units) / PANGO_SCALE;
    if (font.widths.size() >= kMaxCachedWidths) font.widths.clear();
    font.widths.emplace(text, width);
    return width;
}

// A layout of its own for each text, since it may stay in the cache while the font's working
// layout moves on to other texts.
GObjectOwner<PangoLayout> TextRenderer::Shape(Font& font, const std::string& text) {
    GObjectOwner<PangoLayout> layout(pango_layout_new(context_.get()));
    pango_layout_set_font_description(layout.get(), font.description.get());
    pango_layout_set_text(layout.get(), text.data(), static_cast<int>(text.size()));
    return layout;
}

// Finds the shape kept from measuring or makes one, and completes a layout on its first drawing.
// The reference lasts until the cache is emptied, which a later call for a new text can do.
TextRenderer::Shaped& TextRenderer::ShapedForDrawing(Font& font, const std::string& text) {
    auto found = font.shaped.find(text);
    if (found == font.shaped.end()) {
        // Emptied before the new entry goes in, so that the entry returned is not lost with the
        // rest.
        if (font.shaped.size() >= kMaxCachedLayouts) font.shaped.clear();
        std::optional<ShapedLine> line = ShapeOneLine(context_.get(), font.attributes.get(), text);
        found = line && line->glyphs ? font.shaped.emplace(text, Shaped(std::move(*line))).first
                                     : font.shaped.emplace(text, Shaped(Shape(font, text))).first;
    }
    Shaped& shaped = found->second;
    if (!shaped.drawn) {
        PangoLayout* layout = shaped.layout.get();
        // Counted once for each kept layout, however often it is drawn.
        missing_glyphs_ += static_cast<std::size_t>(std::max(0, pango_layout_get_unknown_glyphs_count(layout)));
        shaped.baseline = pango_layout_get_baseline(layout);
        shaped.glyphs = LayOutGlyphs(layout);
        shaped.drawn = true;
    }
    return shaped;
}

void TextRenderer::AddTextPath(cairo_t* cr, const std::string& text, FontHandle handle, int x, int baseline) {
    Font* font = Find(handle);
    if (font == nullptr || text.empty()) return;
    const std::lock_guard<std::mutex> lock(SharedTextLock());
    Shaped& shaped = ShapedForDrawing(*font, text);
    // Glyphs alone give pango no path to trace, so a layout is made on demand and stays in the
    // entry for the next time.
    if (!shaped.layout) shaped.layout = Shape(*font, text);
    // Pango places a layout by its top, callers by the baseline: a baseline at 100 with 12800
    // units (12.5 pixels) above it puts the top at 87.5, rounded to 88.
    const double layout_top = baseline - static_cast<double>(shaped.baseline) / PANGO_SCALE;
    cairo_move_to(cr, x, std::round(layout_top));
    pango_cairo_layout_path(cr, shaped.layout.get());
}

void TextRenderer::DrawText(cairo_t* cr, const std::string& text, FontHandle handle, const DrawingColour& color, int x,
                            int baseline) {
    Font* font = Find(handle);
    if (font == nullptr || text.empty()) return;
    const std::lock_guard<std::mutex> lock(SharedTextLock());
    const Shaped& shaped = ShapedForDrawing(*font, text);
    const double layout_top = baseline - static_cast<double>(shaped.baseline) / PANGO_SCALE;

    CairoSavedState saved(cr);
    SetSourceColour(cr, color);
    // Rounded as in AddTextPath, so that a text's path and its drawing lie at the same height.
    const double top = std::round(layout_top);
    if (shaped.glyphs) {
        ShowLaidGlyphs(cr, *shaped.glyphs, x, top, glyph_scratch_);
    } else {
        cairo_move_to(cr, x, top);
        pango_cairo_show_layout(cr, shaped.layout.get());
    }

    if (!font->underline && !font->line_through && !font->overline) return;
    // The same whole-pixel width that TextWidth gives, so a decoration is as long as the text was
    // measured.
    const int width = static_cast<int>(std::lround(Width(*font, text)));
    auto draw_line = [&](const Line& line) {
        // Offsets count down from the baseline: with a baseline at 100, an offset of -4 and a
        // thickness of 1 fill the row from 96 to 97. The lines come after the glyphs and so lie
        // over them.
        cairo_rectangle(cr, x, baseline + line.offset, width, line.thickness);
        cairo_fill(cr);
    };
    if (font->underline) draw_line(font->underline_line);
    if (font->line_through) draw_line(font->strike_line);
    if (font->overline) draw_line(font->over_line);
}

}  // namespace vellis::native
