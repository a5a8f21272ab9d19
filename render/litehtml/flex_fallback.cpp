#include "render/litehtml/flex_fallback.h"

#include <cstring>
#include <string>

namespace vellis::native {
namespace {

// The display litehtml can lay out in place of a flex or grid one, or null.
const char* StandInFor(const char* display) {
    if (litehtml::t_strcasecmp(display, "flex") == 0 || litehtml::t_strcasecmp(display, "grid") == 0) {
        return "block";
    }
    if (litehtml::t_strcasecmp(display, "inline-flex") == 0 || litehtml::t_strcasecmp(display, "inline-grid") == 0) {
        return "inline-block";
    }
    return nullptr;
}

// The gap between rows of the container's items ("16px" of "gap: 16px 8px").
std::string RowGap(const litehtml::element& container) {
    const char* gap = container.get_style_property("row-gap", false, nullptr);
    if (gap == nullptr) gap = container.get_style_property("gap", false, nullptr);
    if (gap == nullptr) gap = container.get_style_property("grid-gap", false, nullptr);
    if (gap == nullptr) return std::string();
    std::string first(gap);
    first = first.substr(0, first.find(' '));
    return first == "normal" ? std::string() : first;
}

// Stacked items keep the container's gap between them where they have no
// top margin of their own.
void SpaceItems(const litehtml::element::ptr& container) {
    const std::string gap = RowGap(*container);
    if (gap.empty()) return;
    bool first = true;
    for (std::size_t i = 0; i < container->get_children_count(); ++i) {
        const litehtml::element::ptr item = container->get_child(static_cast<int>(i));
        if (!item || item->get_display() == litehtml::display_inline_text || item->get_display() == litehtml::display_none) {
            continue;
        }
        const char* margin = item->get_style_property("margin-top", false, nullptr);
        if (!first && (margin == nullptr || litehtml::t_strcasecmp(margin, "0") == 0)) {
            item->add_style("margin-top: " + gap + " !important", "");
            item->parse_styles(true);
        }
        first = false;
    }
}

}  // namespace

bool MayUseFlexOrGrid(std::string_view text) {
    return text.find("flex") != std::string_view::npos || text.find("grid") != std::string_view::npos;
}

void StackFlexAndGridItems(const litehtml::element::ptr& root) {
    if (!root || root->get_display() == litehtml::display_inline_text) return;
    const char* display = root->get_style_property("display", false, nullptr);
    if (const char* stand_in = display != nullptr ? StandInFor(display) : nullptr) {
        // Important: parsing again applies the style attribute after it.
        root->add_style(std::string("display: ") + stand_in + " !important", "");
        root->parse_styles(true);
        SpaceItems(root);
    }
    for (std::size_t i = 0; i < root->get_children_count(); ++i) {
        StackFlexAndGridItems(root->get_child(static_cast<int>(i)));
    }
}

}  // namespace vellis::native
