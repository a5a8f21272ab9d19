/*
 * Rewrites viewport-unit lengths as whole pixels across an element tree. For each element the
 * listed properties are looked up, those holding a single viewport length are converted and
 * gathered into one declaration string, and the element is parsed again once if there were any. A
 * cheap text scan lets a caller find out beforehand whether such units may occur.
 */
#include "render/litehtml/viewport_lengths.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>

#include "base/text_helpers.h"

namespace vellis::native {
namespace {

constexpr const char* kProperties[] = {
    "margin-left", "margin-right", "margin-top", "margin-bottom",
    "padding-left", "padding-right", "padding-top", "padding-bottom",
    "border-left-width", "border-right-width", "border-top-width", "border-bottom-width",
    "left", "right", "top", "bottom", "text-indent",
};

// The value in pixels when it is one length in a viewport unit.
bool ViewportPixels(const char* value, PixelSize viewport, double& pixels) {
    std::string_view unit;
    const std::optional<double> number = LeadingNumber(value, unit);
    if (!number) return false;
    double base = 0;
    if (unit == "vw") base = viewport.width;
    else if (unit == "vh") base = viewport.height;
    else if (unit == "vmin") base = std::min(viewport.width, viewport.height);
    else if (unit == "vmax") base = std::max(viewport.width, viewport.height);
    else return false;
    // The number is a percentage of the base: 5vw in a viewport 1280 wide is 5 * 1280 / 100 = 64
    // pixels.
    pixels = *number * base / 100;
    return true;
}

}  // namespace

bool MayUseViewportUnits(std::string_view text) {
    // Starts at 1 because the character before the "v" must be a digit or a point, so "10vh"
    // matches and "overview" does not. An "m" stands for both vmin and vmax, so a match is only a
    // hint.
    for (std::size_t i = 1; i + 1 < text.size(); ++i) {
        if ((text[i] == 'v') && (text[i + 1] == 'w' || text[i + 1] == 'h' || text[i + 1] == 'm') &&
            (std::isdigit(static_cast<unsigned char>(text[i - 1])) || text[i - 1] == '.')) {
            return true;
        }
    }
    return false;
}

void ResolveViewportLengths(const litehtml::element::ptr& root, PixelSize viewport) {
    if (!root || root->get_display() == litehtml::display_inline_text) return;
    std::string declarations;
    for (const char* property : kProperties) {
        // Looked up without inheritance, so a child does not take over a length that belongs to
        // its parent; null means the element has none of its own.
        const char* value = root->get_style_property(property, false, nullptr);
        double pixels = 0;
        if (value == nullptr || !ViewportPixels(value, viewport, pixels)) continue;
        // Important: parsing again applies the style attribute after these.
        declarations += std::string(property) + ": " + std::to_string(static_cast<int>(std::lround(pixels))) +
                        "px !important;";
    }
    if (!declarations.empty()) {
        root->add_style(declarations, "");
        root->parse_styles(true);
    }
    for (std::size_t i = 0; i < root->get_children_count(); ++i) {
        ResolveViewportLengths(root->get_child(static_cast<int>(i)), viewport);
    }
}

}  // namespace vellis::native
