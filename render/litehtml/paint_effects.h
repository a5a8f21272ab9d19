// The effects of a page that litehtml 0.6 keeps as raw style and never draws:
// background gradients, box shadows, opacity, text shadows and
// text-overflow: ellipsis.
//
// litehtml tells its container nothing about which element it draws, so the
// elements are marked after parsing. An element with a gradient, a box
// shadow or an opacity gets a background image whose source names its record
// ("paint-effect:N"): litehtml then calls draw_background for it, with the
// element's geometry, before anything else of the element, and the
// container paints the shadows, colour, gradient or image there. An element
// with opacity (other than inline ones) is also positioned, so that
// litehtml draws all of it in one go, and gets a last child, positioned
// over it above everything else inside it, whose background image
// ("paint-effect-end:N") ends the element: what is drawn in between is
// composited with the opacity. Text is recognised by the address of the
// word litehtml hands to draw_text, which is the text element's own string:
// shadows, the opacity of inline elements and the cut of an ellipsis are
// looked up by it.
#pragma once

#include <cairo.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include <litehtml/litehtml.h>

#include "render/litehtml/css_effects.h"
#include "render/litehtml/image_store.h"

namespace vellis::native {

// What a piece of text is drawn with besides its font and colour.
struct TextEffects {
    std::vector<Shadow> shadows;
    double opacity = 1;
};

// How text-overflow: ellipsis cuts a word: drawn as `text`, or not at all.
struct TextCut {
    bool hidden = false;
    std::string text;
};

// False when the text mentions none of these effects: such a page needs no
// marking.
bool MayHaveEffects(std::string_view text);

class PaintEffects {
public:
    // Measures text in an element's font, for ellipsis cuts.
    using TextWidth = std::function<int(const std::string& text, litehtml::uint_ptr font)>;
    using ImageLookup = std::function<const LoadedImage*(const std::string& src, const std::string& baseurl)>;

    // After each parse: reads and marks the page's effects. `colours`
    // resolves colour names as litehtml does.
    void Collect(const litehtml::element::ptr& root, litehtml::document_container* colours);
    // After each layout: where text-overflow: ellipsis cuts lines.
    void CutOverflowingLines(const litehtml::element::ptr& root, const TextWidth& width);

    static bool IsMarker(const std::string& image);
    // The size litehtml should place a marker's background with: its
    // element's own background image's.
    litehtml::size MarkerImageSize(const std::string& marker, const ImageLookup& images) const;
    // Draws what a marker stands for. Before other drawing of its element
    // this may open a group for the element's opacity, which the end marker
    // closes; both happen outside the context's saved states.
    // `area`: where the paint goes (the page, for the root's background).
    void PaintMarker(cairo_t* cr, const litehtml::background_paint& paint, const litehtml::position& area,
                     const ImageLookup& images, const std::function<void(cairo_t*)>& apply_clips);
    // Closes every group still open (an end marker that was clipped away).
    void EndDrawing(cairo_t* cr);

    const TextEffects* ForText(const char* text) const;
    const TextCut* CutOf(const char* text) const;

private:
    struct Record {
        std::optional<Gradient> gradient;
        std::vector<Shadow> shadows;
        double opacity = 1;
        bool groups = false;  // composites its drawing with the opacity
        std::string image;    // its own background image, if any
        std::string image_base;
        litehtml::margins borders;
    };

    void Visit(const litehtml::element::ptr& element, const EffectsContext& parent_context, double inline_opacity);
    void MarkText(const litehtml::element::ptr& text, const litehtml::element::ptr& parent, double opacity);
    std::optional<std::size_t> RecordOf(const std::string& marker, bool end) const;
    // Composites the innermost open group; returns its record.
    std::size_t CloseGroup(cairo_t* cr);

    litehtml::document_container* colours_ = nullptr;
    std::vector<Record> records_;
    std::unordered_map<const char*, TextEffects> text_;
    std::unordered_map<const char*, TextCut> cuts_;
    std::unordered_map<const litehtml::element*, std::vector<Shadow>> text_shadows_;  // per parent
    std::vector<std::size_t> open_groups_;
};

}  // namespace vellis::native
