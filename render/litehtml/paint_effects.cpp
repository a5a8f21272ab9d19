/*
 * Adds the gradients, shadows, opacity and ellipses that litehtml does not draw. Collect walks the
 * tree, stores a record for each element with such effects and gives the element a background
 * image whose URL is a marker holding the record's number. When litehtml paints that background,
 * PaintMarker finds the record and paints the layers itself; an element that fades as a whole
 * opens a cairo group there, which the end marker on an appended child closes. Word effects and
 * line cuts wait in maps for draw_text. Collect clears the cuts, so CutOverflowingLines has to
 * come after it, on a tree that is laid out.
 */
#include "render/litehtml/paint_effects.h"

#include <glib.h>

#include <algorithm>
#include <cstring>

#include <litehtml/el_text.h>

#include "render/litehtml/background_painter.h"
#include "render/litehtml/cairo_owners.h"
#include "render/litehtml/effect_painter.h"
#include "render/litehtml/rounded_box.h"

namespace vellis::native {
namespace {

// Neither prefix is the start of the other (a colon stands where the other has a hyphen), so a
// marker matches one of them at most.
constexpr std::string_view kBeginMarker = "paint-effect:";
constexpr std::string_view kEndMarker = "paint-effect-end:";
constexpr const char* kEllipsis = "\xE2\x80\xA6";
// How far around its border box an element's composited drawing may reach
// (shadows, overflowing content).
constexpr double kGroupReach = 1000;

// The strings litehtml draws a text element with: the words as written and
// as transformed (text-transform).
struct TextStrings : litehtml::el_text {
    // The members are protected in el_text. A derived type may name them to form a pointer to
    // member, which then reads them from any el_text; no TextStrings object is ever made.
    static const litehtml::tstring& Written(const litehtml::el_text& text) { return text.*(&TextStrings::m_text); }
    static const litehtml::tstring& Transformed(const litehtml::el_text& text) {
        return text.*(&TextStrings::m_transformed_text);
    }
};

// Accepts `rgb(` and `rgba(` forms (both start with "rgb"), `#` forms and names that litehtml can
// resolve. Other words must be turned away first, because from_string would make black of them
// too. `context` has to be the document container.
std::optional<DrawingColour> ReadColour(const std::string& text, void* context) {
    if (text.empty()) return std::nullopt;
    const char* c = text.c_str();
    const bool functional = litehtml::t_strncasecmp(c, "rgb", 3) == 0;
    auto* container = static_cast<litehtml::document_container*>(context);
    if (!functional && c[0] != '#' && litehtml::web_color::resolve_name(c, container).empty()) return std::nullopt;
    const litehtml::web_color colour = litehtml::web_color::from_string(c, container);
    return DrawingColour{colour.red / 255.0, colour.green / 255.0, colour.blue / 255.0, colour.alpha / 255.0};
}

bool IsPositioned(const litehtml::element& element) {
    return element.get_element_position() != litehtml::element_position_static;
}

// Drawing that litehtml does in one go once the element is positioned.
bool CanGroup(const litehtml::element& element) {
    switch (element.get_display()) {
        case litehtml::display_block:
        case litehtml::display_list_item:
        case litehtml::display_inline_block:
        case litehtml::display_table_cell:
            // An element without a parent is not grouped, whatever its display.
            return element.have_parent();
        default:
            return false;
    }
}

std::string Marker(std::string_view kind, std::size_t id) { return std::string(kind) + std::to_string(id); }

Box Inner(const Box& box, const litehtml::margins& by) {
    // Borders wider than the box leave an empty box and not a negative one: a width of 10 with
    // borders of 6 and 6 gives 0, not -2.
    return {box.x + by.left, box.y + by.top, std::max(0.0, box.width - by.left - by.right),
            std::max(0.0, box.height - by.top - by.bottom)};
}

litehtml::border_radiuses InnerRadii(litehtml::border_radiuses radii, const litehtml::margins& by) {
    radii -= by;
    return radii;
}

// A line's worth of inline content of a block, for ellipsis cuts.
struct LineItem {
    // A plain pointer, valid while the tree stands; the list lives only for one call of
    // CutOverflowingLines.
    litehtml::element* element = nullptr;
    const litehtml::el_text* text = nullptr;  // null for spaces and boxes
    // The outer edges, with margin, border and padding.
    int left = 0, right = 0;
};

// Goes down through inline elements, so that the words of nested spans end up in one flat list in
// document order. The split into lines depends on that order.
void CollectLineItems(const litehtml::element::ptr& parent, std::vector<LineItem>& items) {
    for (std::size_t i = 0; i < parent->get_children_count(); ++i) {
        const litehtml::element::ptr child = parent->get_child(static_cast<int>(i));
        // Floats and absolutely placed elements take no part in the lines, and their positions
        // would look like line breaks.
        if (!child || !child->is_visible() || child->get_float() != litehtml::float_none ||
            child->get_element_position() == litehtml::element_position_absolute ||
            child->get_element_position() == litehtml::element_position_fixed) {
            continue;
        }
        const litehtml::style_display display = child->get_display();
        if (display == litehtml::display_inline) {
            CollectLineItems(child, items);
            continue;
        }
        if (display != litehtml::display_inline_text && display != litehtml::display_inline_block &&
            display != litehtml::display_inline_table) {
            // A block has lines of its own, which CutOverflowingLines handles when it reaches that
            // block.
            continue;
        }
        LineItem item;
        item.element = child.get();
        // A space stays in the list with a null text: it counts for the extent of the line, but no
        // cut is recorded for it.
        if (display == litehtml::display_inline_text && !child->is_white_space()) {
            item.text = dynamic_cast<const litehtml::el_text*>(child.get());
        }
        const litehtml::position placed = child->get_placement();
        // The placement is that of the content box, so what surrounds it is added back on both
        // sides.
        item.left = placed.x - child->content_margins_left();
        item.right = placed.right() + child->content_margins_right();
        items.push_back(item);
    }
}

// Returns the very string that litehtml will pass to draw_text, since the cuts are looked up by
// it. It belongs to the text element and must not outlive it.
const char* DrawnText(const litehtml::el_text& text, const litehtml::element& parent) {
    // litehtml draws the transformed words when the parent transforms them.
    const litehtml::tstring& transformed = TextStrings::Transformed(text);
    const char* transform = parent.get_style_property("text-transform", true, "none");
    const bool used = transform != nullptr && litehtml::t_strcasecmp(transform, "none") != 0 && !transformed.empty();
    return used ? transformed.c_str() : TextStrings::Written(text).c_str();
}

}  // namespace

bool PaintEffects::IsMarker(const std::string& image) {
    // compare() takes no more characters than the string has, so a short or empty name simply does
    // not match.
    return image.compare(0, kBeginMarker.size(), kBeginMarker) == 0 ||
           image.compare(0, kEndMarker.size(), kEndMarker) == 0;
}

std::optional<std::size_t> PaintEffects::RecordOf(const std::string& marker, bool end) const {
    const std::string_view prefix = end ? kEndMarker : kBeginMarker;
    if (marker.compare(0, prefix.size(), prefix) != 0) return std::nullopt;
    const std::string digits = marker.substr(prefix.size());
    // Checked before std::stoul, which throws when it finds no digits and would accept a sign,
    // leading spaces or trailing letters.
    if (digits.empty() || digits.find_first_not_of("0123456789") != std::string::npos) return std::nullopt;
    const std::size_t id = std::stoul(digits);
    // A number beyond the list names no record, as with a marker kept from an earlier Collect that
    // had more of them.
    if (id >= records_.size()) return std::nullopt;
    return id;
}

// Starts from nothing each time. text_shadows_ is keyed by element address, which elements of a
// new tree may reuse, so old entries would give them the wrong shadows. It also forgets open
// groups without popping them from cairo, so it must not run in the middle of a drawing.
void PaintEffects::Collect(const litehtml::element::ptr& root, litehtml::document_container* colours) {
    records_.clear();
    text_.clear();
    cuts_.clear();
    text_shadows_.clear();
    open_groups_.clear();
    colours_ = colours;
    if (!root) return;
    EffectsContext context;
    context.read_colour = ReadColour;
    context.colour_context = colours;
    Visit(root, context, 1);
}

// Handles the children before storing the element's own record, so numbers rise from the leaves
// up: two marked spans in a marked div get 0 and 1, and the div gets 2. `inline_opacity` is the
// product of the opacities of the inline elements around this one.
void PaintEffects::Visit(const litehtml::element::ptr& element, const EffectsContext& parent_context,
                         double inline_opacity) {
    // Each element works on its own copy, so that its font size and colour serve for relative
    // lengths and the current colour without changing what its siblings see.
    EffectsContext context = parent_context;
    context.font_size = element->get_font_size();
    const litehtml::web_color colour = element->get_color("color", true, litehtml::web_color(0, 0, 0));
    context.current_colour = {colour.red / 255.0, colour.green / 255.0, colour.blue / 255.0, colour.alpha / 255.0};

    Record record;
    std::string injected;
    // Read without inheritance, since a background belongs only to the element that sets it.
    const char* background_image = element->get_style_property("background-image", false, nullptr);
    const char* background_colour = element->get_style_property("background-color", false, nullptr);
    const bool image_gradient = background_image != nullptr && MentionsGradient(background_image);
    const bool colour_gradient = !image_gradient && background_colour != nullptr && MentionsGradient(background_colour);
    if (image_gradient || colour_gradient) {
        const char* value = image_gradient ? background_image : background_colour;
        record.gradient = ParseGradient(value, context);
        if (colour_gradient) {
            // litehtml took the gradient for a colour (black): at worst the
            // first colour of the gradient shows instead.
            std::string fallback = "transparent";
            // A gradient that was parsed leaves the colour transparent: PaintMarker fills the
            // colour beneath the gradient, and litehtml's black would show through its translucent
            // parts.
            if (!record.gradient) {
                for (const std::string& part : SplitTopLevel(value, ',')) {
                    const std::string first = part.substr(0, part.find(' '));
                    if (ReadColour(first, colours_)) {
                        fallback = first;
                        break;
                    }
                }
            }
            injected += "background-color: " + fallback + " !important;";
        }
    } else if (background_image != nullptr && *background_image != '\0') {
        // The marker is about to replace this property, so the real URL and its base move into the
        // record, from which the size and the painting take them.
        litehtml::css::parse_css_url(background_image, record.image);
        record.image_base = element->get_style_property("background-image-baseurl", false, "");
    }
    if (const char* shadow = element->get_style_property("box-shadow", false, nullptr)) {
        record.shadows = ParseShadows(shadow, context);
    }
    double child_opacity = inline_opacity;
    if (const char* opacity = element->get_style_property("opacity", false, nullptr)) {
        const double value = ParseOpacity(opacity);
        if (value < 1) {
            if (element->get_display() == litehtml::display_inline) {
                // Inline elements fade their own background and their text.
                record.opacity = value;
                child_opacity *= value;
            } else if (CanGroup(*element)) {
                // The group fades the element and its content as one picture, so child_opacity is
                // left alone; multiplying it as well would fade the words twice.
                record.opacity = value;
                record.groups = true;
            }
        }
    }
    if (element->get_display() == litehtml::display_inline && inline_opacity < 1) {
        // No group fades an inline element inside another, so it takes on the opacity around it:
        // 0.5 within 0.5 paints its background at 0.25, the same factor its words get.
        record.opacity *= inline_opacity;
    }

    for (std::size_t i = 0; i < element->get_children_count(); ++i) {
        const litehtml::element::ptr child = element->get_child(static_cast<int>(i));
        if (!child) continue;
        if (child->get_display() == litehtml::display_inline_text) {
            MarkText(child, element, child_opacity);
        } else {
            Visit(child, context, child_opacity);
        }
    }

    // An element without effects gets no marker, and litehtml goes on painting its background
    // itself.
    if (!record.gradient && record.shadows.empty() && record.opacity >= 1 && injected.empty()) return;
    // The number is the place the record takes at push_back below. Nothing may add a record in
    // between, which is why the children come first.
    const std::size_t id = records_.size();
    injected += "background-image: url(" + Marker(kBeginMarker, id) + ") !important;";
    // Only a positioned element is drawn in one go with its content, which the group needs. One
    // that is already absolute or fixed keeps its position.
    if (record.groups && !IsPositioned(*element)) injected += "position: relative !important;";
    // Important: parsing again applies the style attribute after these.
    element->add_style(injected, "");
    element->parse_styles(true);
    // Read after the styles are parsed again, so that the widths are those in force; PaintMarker
    // needs them to find the area inside the borders for inset shadows.
    record.borders = element->get_borders();
    const bool groups = record.groups;
    records_.push_back(std::move(record));
    if (!groups) return;

    // This child covers the element and has the highest z-index that fits in 32 bits, so it is
    // painted after the other content. Its background is the end marker, which closes the group.
    // It is appended after the loop over the children and so is not visited itself.
    auto end = std::make_shared<litehtml::html_tag>(element->get_document());
    end->set_tagName("-vellis-effect-end");
    end->add_style("display: block; position: absolute; left: 0; top: 0; right: 0; bottom: 0; z-index: 2147483647; "
                   "background-image: url(" + Marker(kEndMarker, id) + ")",
                   "");
    element->appendChild(end);
    end->parse_styles();
}

void PaintEffects::MarkText(const litehtml::element::ptr& text, const litehtml::element::ptr& parent, double opacity) {
    const auto* words = dynamic_cast<const litehtml::el_text*>(text.get());
    if (words == nullptr) return;
    // litehtml makes an element of each word, and words with the same parent share their shadows.
    // The value is therefore parsed once per parent: a paragraph of 500 words costs one parse. An
    // empty list is stored too, so that its absence is not looked up again.
    auto shadows = text_shadows_.find(parent.get());
    if (shadows == text_shadows_.end()) {
        std::vector<Shadow> parsed;
        if (const char* value = parent->get_style_property("text-shadow", true, nullptr)) {
            EffectsContext context;
            context.read_colour = ReadColour;
            context.colour_context = colours_;
            // Lengths in em and the current colour refer to the parent, because the word has no
            // style of its own.
            context.font_size = parent->get_font_size();
            const litehtml::web_color colour = parent->get_color("color", true, litehtml::web_color(0, 0, 0));
            context.current_colour = {colour.red / 255.0, colour.green / 255.0, colour.blue / 255.0,
                                      colour.alpha / 255.0};
            parsed = ParseShadows(value, context);
        }
        shadows = text_shadows_.emplace(parent.get(), std::move(parsed)).first;
    }
    // With nothing recorded, ForText returns null and the word is drawn plainly.
    if (shadows->second.empty() && opacity >= 1) return;
    TextEffects effects{shadows->second, opacity};
    // Recorded under both strings, since which of them litehtml draws depends on the parent's
    // text-transform.
    text_[TextStrings::Written(*words).c_str()] = effects;
    text_[TextStrings::Transformed(*words).c_str()] = effects;
}

// Works from the placements of the last layout, so it has to run again after each one. It only
// records which words to shorten or hide; the tree stays as it is, and draw_text applies the cuts.
void PaintEffects::CutOverflowingLines(const litehtml::element::ptr& root, const TextWidth& width) {
    if (!root) return;
    const char* overflow_text = root->get_style_property("text-overflow", false, nullptr);
    const char* overflow = root->get_style_property("overflow", false, "visible");
    // As in CSS, an ellipsis needs an overflow other than visible; otherwise the words may run
    // past the box.
    if (overflow_text != nullptr && std::strstr(overflow_text, "ellipsis") != nullptr && overflow != nullptr &&
        litehtml::t_strcasecmp(overflow, "visible") != 0) {
        std::vector<LineItem> items;
        CollectLineItems(root, items);
        const litehtml::position box = root->get_placement();
        // Kept text must end here for the ellipsis to fit: a box ending at 200 with an ellipsis 12
        // wide gives 188.
        const int limit = box.right() - width(kEllipsis, root->get_font());
        // Lines start where an item lies left of the one before it.
        for (std::size_t start = 0; start < items.size();) {
            // Left edges of 0, 40, 90, 0, 30 give the lines [0, 3) and [3, 5), as the fourth item
            // lies left of the third.
            std::size_t end = start + 1;
            while (end < items.size() && items[end].left >= items[end - 1].left) ++end;
            // Compared with the box and not with `limit`: a line ending at 195 in a box ending at
            // 200 fits and stays whole, although an ellipsis would no longer fit after it.
            if (items[end - 1].right > box.right()) {
                const LineItem* last_shown = nullptr;
                bool cut = false;
                // Items up to the limit stay, the first one past it decides where the ellipsis
                // goes, and the words after that one are hidden.
                for (std::size_t i = start; i < end; ++i) {
                    const LineItem& item = items[i];
                    const litehtml::element::ptr parent = item.element->parent();
                    if (cut) {
                        if (item.text != nullptr && parent) cuts_[DrawnText(*item.text, *parent)] = {true, {}};
                        continue;
                    }
                    if (item.right <= limit) {
                        // Remembered in case the item that crosses the limit cannot carry the
                        // ellipsis itself.
                        if (item.text != nullptr) last_shown = &item;
                        continue;
                    }
                    cut = true;
                    // The word starts before the limit, so part of it may stay. With a left edge
                    // of 170, a limit of 188 and letters 7 wide, two letters end at 184 and three
                    // at 191, so two are kept.
                    if (item.text != nullptr && item.left < limit && parent) {
                        // As many characters as fit before the ellipsis.
                        const std::string word = DrawnText(*item.text, *parent);
                        std::string kept;
                        for (const char* p = word.c_str(); *p != '\0'; p = g_utf8_next_char(p)) {
                            // The beginning of the word is measured as a whole each time, because
                            // kerning and shaping make it differ from the sum of its letters.
                            // Steps are whole UTF-8 characters, so none is split.
                            const std::string longer(word.c_str(), static_cast<std::size_t>(g_utf8_next_char(p) - word.c_str()));
                            if (item.left + width(longer, parent->get_font()) > limit) break;
                            kept = longer;
                        }
                        cuts_[DrawnText(*item.text, *parent)] = {false, kept + kEllipsis};
                    } else {
                        // Here the crossing item is a space, a box or a word that starts at or
                        // past the limit. Such a word is hidden, and the ellipsis is joined to the
                        // last word that fitted.
                        if (item.text != nullptr && parent) cuts_[DrawnText(*item.text, *parent)] = {true, {}};
                        if (last_shown != nullptr) {
                            const litehtml::element::ptr shown_parent = last_shown->element->parent();
                            const char* shown = DrawnText(*last_shown->text, *shown_parent);
                            cuts_[shown] = {false, std::string(shown) + kEllipsis};
                        }
                    }
                }
            }
            start = end;
        }
    }
    for (std::size_t i = 0; i < root->get_children_count(); ++i) {
        const litehtml::element::ptr child = root->get_child(static_cast<int>(i));
        // Blocks further down may ask for an ellipsis of their own; words have no children and are
        // passed over.
        if (child && child->get_display() != litehtml::display_inline_text) CutOverflowingLines(child, width);
    }
}

// A record without a picture, one with just a gradient or shadows for instance, gives 0 by 0.
litehtml::size PaintEffects::MarkerImageSize(const std::string& marker, const ImageLookup& images) const {
    litehtml::size size;
    const auto id = RecordOf(marker, false);
    if (!id || records_[*id].image.empty()) return size;
    if (const LoadedImage* image = images(records_[*id].image, records_[*id].image_base)) {
        size.width = image->width;
        size.height = image->height;
    }
    return size;
}

void PaintEffects::PaintMarker(cairo_t* cr, const litehtml::background_paint& paint, const litehtml::position& area,
                               const ImageLookup& images, const std::function<void(cairo_t*)>& apply_clips) {
    if (const auto end = RecordOf(paint.image, true)) {
        // An end marker whose group is not open is ignored, because popping would close a group
        // that belongs to another element.
        if (std::find(open_groups_.begin(), open_groups_.end(), *end) == open_groups_.end()) return;
        // cairo groups nest, so they close from the innermost outwards. With 4, 7 and 9 open, the
        // end marker of 7 closes 9, then 7, and leaves 4 open.
        while (!open_groups_.empty() && CloseGroup(cr) != *end) {
        }
        return;
    }
    const auto id = RecordOf(paint.image, false);
    if (!id) return;
    const Record& record = records_[*id];
    const Box border_box = BoxOf(paint.border_box);
    // When the marker is painted again while its group is open, only the layers are painted: a
    // second push would never meet its pop.
    if (record.groups && std::find(open_groups_.begin(), open_groups_.end(), *id) == open_groups_.end()) {
        // Bounded, so that the group's surface stays near the element's size.
        cairo_save(cr);
        // A box 200 wide at x = 50 gives a clip from -950 to 1250.
        cairo_rectangle(cr, border_box.x - kGroupReach, border_box.y - kGroupReach, border_box.width + 2 * kGroupReach,
                        border_box.height + 2 * kGroupReach);
        cairo_clip(cr);
        cairo_push_group(cr);
        open_groups_.push_back(*id);
    }

    // Saved only after the group is pushed. Leaving this method then undoes the clips but keeps
    // the group open for the element's content, until CloseGroup.
    CairoSavedState saved(cr);
    apply_clips(cr);
    // A grouping record gets its opacity in CloseGroup, so fading here as well would apply it
    // twice.
    const bool fades = !record.groups && record.opacity < 1;
    if (fades) cairo_push_group(cr);
    PaintOuterShadows(cr, record.shadows, border_box, paint.border_radius);
    // The layers go from bottom to top as in CSS: outer shadows, colour, gradient or picture,
    // inset shadows. The image name is cleared for this one because it is the marker.
    litehtml::background_paint colour_only = paint;
    colour_only.image.clear();
    PaintBackground(cr, colour_only, area, nullptr);
    if (record.gradient) {
        CairoSavedState clipped(cr);
        cairo_new_path(cr);
        // The clip box says where the gradient may show and the origin box how far it stretches,
        // so a gradient can reach under the border without being scaled to it. The root's gradient
        // stretches over the whole page area.
        AddRoundedBox(cr, BoxOf(paint.clip_box), paint.border_radius);
        cairo_clip(cr);
        PaintGradient(cr, *record.gradient, BoxOf(paint.is_root ? area : paint.origin_box));
    }
    if (!record.image.empty()) {
        if (const LoadedImage* image = images(record.image, record.image_base)) {
            litehtml::background_paint image_only = paint;
            // The colour is already down; painting a translucent one a second time would make it
            // denser.
            image_only.color.alpha = 0;
            PaintBackground(cr, image_only, area, image);
        }
    }
    PaintInsetShadows(cr, record.shadows, Inner(border_box, record.borders),
                      InnerRadii(paint.border_radius, record.borders));
    if (fades) {
        // Must come before `saved` is destroyed, as cairo has to leave the group before the state
        // saved outside it is restored.
        cairo_pop_group_to_source(cr);
        cairo_paint_with_alpha(cr, record.opacity);
    }
}

// Needs at least one open group. The order matters: the pop makes the group the source, the paint
// lays it down faded within the clip set at its opening, and the restore then removes that clip.
std::size_t PaintEffects::CloseGroup(cairo_t* cr) {
    const std::size_t id = open_groups_.back();
    open_groups_.pop_back();
    cairo_pop_group_to_source(cr);
    cairo_paint_with_alpha(cr, records_[id].opacity);
    cairo_restore(cr);  // the state saved before the group was opened
    return id;
}

// Closes the groups whose end marker was never painted, so that each push has its pop and their
// content reaches the page.
void PaintEffects::EndDrawing(cairo_t* cr) {
    while (!open_groups_.empty()) CloseGroup(cr);
}

// The result points into the map and is of use only until the next Collect.
const TextEffects* PaintEffects::ForText(const char* text) const {
    const auto found = text_.find(text);
    return found == text_.end() ? nullptr : &found->second;
}

const TextCut* PaintEffects::CutOf(const char* text) const {
    const auto found = cuts_.find(text);
    return found == cuts_.end() ? nullptr : &found->second;
}

bool MayHaveEffects(std::string_view text) {
    // "shadow" covers both box-shadow and text-shadow. A plain search may also hit a comment or a
    // class name, so true means only that effects are possible, while false means that none of
    // these words occurs.
    static constexpr std::string_view kWords[] = {"gradient", "shadow", "opacity", "ellipsis"};
    std::string lowered(text);
    // Lowers ASCII letters only, whatever the locale, and leaves the bytes of other UTF-8
    // characters as they are.
    for (char& c : lowered) c = static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
    return std::any_of(std::begin(kWords), std::end(kWords),
                       [&](std::string_view word) { return lowered.find(word) != std::string::npos; });
}

}  // namespace vellis::native
