/*
 * Walks the element tree from the root down and gives each element the side its text-align means
 * in its own direction. Align hands two values to the children, the keyword as CSS inherits it and
 * the side as litehtml does, and adds a style only where the two lead to different sides.
 */
#include "render/litehtml/text_alignment.h"

#include <string>

namespace vellis::native {
namespace {

bool IsSide(const std::string& value) {
    return value == "left" || value == "right" || value == "center" || value == "justify";
}

std::string Lowered(const char* text) {
    std::string value(text);
    for (char& c : value) c = static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
    return value;
}

// What an element passes on to its children.
struct Alignment {
    std::string specified = "start";  // as CSS inherits it
    std::string applied = "left";     // as litehtml inherits it
};

void Align(const litehtml::element::ptr& element, const Alignment& inherited) {
    if (element->get_display() == litehtml::display_inline_text) return;
    Alignment own = inherited;
    if (const char* value = element->get_style_property("text-align", false, nullptr)) {
        own.specified = Lowered(value);
        own.applied = IsSide(own.specified) ? own.specified : "left";
    }
    const char* direction = element->get_style_property("direction", true, "ltr");
    const bool right_to_left = direction != nullptr && Lowered(direction) == "rtl";
    // Resolved anew at each element from the inherited keyword: a left-to-right child of a
    // right-to-left block, both at start, gets left although its parent got right.
    std::string side = own.specified;
    if (side == "start") side = right_to_left ? "right" : "left";
    if (side == "end") side = right_to_left ? "left" : "right";
    if (IsSide(side) && side != own.applied) {
        // Important, because parsing again applies the style attribute after it.
        element->add_style("text-align: " + side + " !important", "");
        // The added declaration takes effect only once the element's styles are parsed again.
        element->parse_styles(true);
        own.applied = side;
    }
    for (std::size_t i = 0; i < element->get_children_count(); ++i) {
        if (const litehtml::element::ptr child = element->get_child(static_cast<int>(i))) Align(child, own);
    }
}

}  // namespace

void AlignByDirection(const litehtml::element::ptr& root) {
    if (root) Align(root, Alignment());
}

}  // namespace vellis::native
