/*
 * Reads CSS gradient, shadow and opacity values from text into plain structures. ParseGradient and
 * ParseShadows cut a value at its outer commas with SplitTopLevel and each part at white space
 * with Tokens, and small readers then take the tokens one by one. Lengths and colours depend on
 * the element, so its EffectsContext, with font size, current colour and colour callback, is
 * handed down to them. One unreadable part drops the whole gradient or shadow list, while an
 * opacity that cannot be read counts as 1. Nothing is kept between calls.
 */
#include "render/litehtml/css_effects.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <optional>
#include <string_view>

#include "base/text_helpers.h"

namespace vellis::native {
namespace {

// A number with an optional unit; the unit in lower case.
bool ReadNumber(std::string_view token, double& number, std::string& unit) {
    std::string_view rest;
    const std::optional<double> read = LeadingNumber(token, rest);
    if (!read) return false;
    number = *read;
    unit = AsciiLowered(rest);
    return true;
}

// A length in pixels (px, em, rem, pt, or a bare 0).
std::optional<double> ReadLength(std::string_view token, const EffectsContext& context) {
    double number = 0;
    std::string unit;
    if (!ReadNumber(token, number, unit)) return std::nullopt;
    // Zero is the one number taken without a unit. A percentage is no length here, so callers that
    // accept one test for it themselves.
    if (unit == "px" || (unit.empty() && number == 0)) return number;
    if (unit == "em") return number * context.font_size;
    // The root font size is taken as 16 pixels, so 2rem is 32 whatever the element's own size.
    if (unit == "rem") return number * 16;
    // An inch is 96 pixels or 72 points: 12pt gives 16 pixels.
    if (unit == "pt") return number * 96 / 72;
    return std::nullopt;
}

// Splits at white space outside parentheses.
std::vector<std::string> Tokens(std::string_view value) {
    std::vector<std::string> tokens;
    std::string current;
    int depth = 0;
    for (const char c : value) {
        if (c == '(') ++depth;
        // A stray closing parenthesis must not take the depth below zero, or the spaces after it
        // would no longer split.
        if (c == ')') depth = std::max(0, depth - 1);
        if (depth == 0 && std::isspace(static_cast<unsigned char>(c))) {
            if (!current.empty()) tokens.push_back(std::move(current));
            // A moved-from string has no promised content, so it is emptied before it is used
            // again.
            current.clear();
        } else {
            current += c;
        }
    }
    if (!current.empty()) tokens.push_back(std::move(current));
    return tokens;
}

std::optional<DrawingColour> ReadColour(const std::string& token, const EffectsContext& context) {
    // Answered from the context, so this keyword works without a callback too.
    if (AsciiLowered(token) == "currentcolor") return context.current_colour;
    if (context.read_colour == nullptr) return std::nullopt;
    return context.read_colour(token, context.colour_context);
}

bool ReadStop(const std::string& part, const EffectsContext& context, ColourStop& stop) {
    const std::vector<std::string> tokens = Tokens(part);
    if (tokens.empty()) return false;
    const auto colour = ReadColour(tokens[0], context);
    if (!colour) return false;
    stop.colour = *colour;
    if (tokens.size() >= 2) {
        double number = 0;
        std::string unit;
        if (ReadNumber(tokens[1], number, unit)) {
            // A number with an unknown unit sets no position, but the stop still counts with its
            // colour.
            if (unit == "%") {
                stop.percent = number;
            } else if (const auto length = ReadLength(tokens[1], context)) {
                stop.pixels = *length;
            }
        }
    }
    return true;
}

// "to right", "to top left", "45deg", "0.25turn".
bool ReadLinearDirection(const std::string& part, Gradient& gradient) {
    const std::vector<std::string> tokens = Tokens(AsciiLowered(part));
    if (tokens.empty()) return false;
    if (tokens[0] == "to") {
        int x = 0, y = 0;
        for (std::size_t i = 1; i < tokens.size(); ++i) {
            if (tokens[i] == "left") x = -1;
            else if (tokens[i] == "right") x = 1;
            else if (tokens[i] == "top") y = -1;
            else if (tokens[i] == "bottom") y = 1;
            else return false;
        }
        if (x == 0 && y == 0) return false;
        if (x == 0 || y == 0) {
            // Angles run clockwise from the top: "to right" is 90 and "to left" is 270.
            gradient.angle = y == -1 ? 0 : x == 1 ? 90 : y == 1 ? 180 : 270;
        } else {
            // The angle towards a corner depends on the proportions of the box, which are not
            // known here, so only the signs are kept: "to top left" gives -1 and -1.
            gradient.corner_x = x;
            gradient.corner_y = y;
        }
        return true;
    }
    double number = 0;
    std::string unit;
    if (tokens.size() != 1 || !ReadNumber(tokens[0], number, unit)) return false;
    if (unit == "deg") gradient.angle = number;
    else if (unit == "turn") gradient.angle = number * 360;
    else if (unit == "rad") gradient.angle = number * 180 / M_PI;
    else if (unit == "grad") gradient.angle = number * 0.9;
    else if (unit.empty() && number == 0) gradient.angle = 0;
    else return false;
    return true;
}

// ok is cleared on failure and otherwise left alone, so one flag can gather the result of both
// axes. The 50 returned with a failure is only a filler.
double PositionPercent(const std::string& token, bool horizontal, bool& ok) {
    if (token == "center") return 50;
    if (token == (horizontal ? "left" : "top")) return 0;
    if (token == (horizontal ? "right" : "bottom")) return 100;
    double number = 0;
    std::string unit;
    if (ReadNumber(token, number, unit) && unit == "%") return number;
    ok = false;
    return 50;
}

// "circle", "ellipse farthest-side", "40px 20px at 30% 70%", "closest-corner at left".
bool ReadRadialShape(const std::string& part, const EffectsContext& context, Gradient& gradient) {
    const std::vector<std::string> tokens = Tokens(AsciiLowered(part));
    std::vector<double> sizes;
    bool ok = true;
    for (std::size_t i = 0; i < tokens.size(); ++i) {
        const std::string& token = tokens[i];
        if (token == "circle") gradient.circle = true;
        else if (token == "ellipse") gradient.circle = false;
        else if (token == "closest-side") gradient.extent = Gradient::Extent::ClosestSide;
        else if (token == "farthest-side") gradient.extent = Gradient::Extent::FarthestSide;
        else if (token == "closest-corner") gradient.extent = Gradient::Extent::ClosestCorner;
        else if (token == "farthest-corner") gradient.extent = Gradient::Extent::FarthestCorner;
        else if (token == "at") {
            // Everything after "at" belongs to the position, which is why the loop ends below. The
            // tokens are copied because the pair may have to be swapped.
            std::vector<std::string> at(tokens.begin() + static_cast<std::ptrdiff_t>(i) + 1, tokens.end());
            if (at.size() == 1) {
                // One keyword: top and bottom are vertical, the rest horizontal.
                if (at[0] == "top" || at[0] == "bottom") gradient.center_y = PositionPercent(at[0], false, ok);
                else gradient.center_x = PositionPercent(at[0], true, ok);
            } else if (at.size() >= 2) {
                // The keywords may come in either order: "top left" becomes "left top", so that
                // the horizontal value is read first.
                if (at[0] == "top" || at[0] == "bottom" || at[1] == "left" || at[1] == "right") std::swap(at[0], at[1]);
                gradient.center_x = PositionPercent(at[0], true, ok);
                gradient.center_y = PositionPercent(at[1], false, ok);
            }
            break;
        } else if (const auto length = ReadLength(token, context)) {
            sizes.push_back(*length);
        } else {
            return false;
        }
    }
    // A single length is a radius and makes the shape a circle even without the word; two are the
    // horizontal and vertical radii.
    if (sizes.size() == 1) {
        gradient.circle = true;
        gradient.radius_x = gradient.radius_y = sizes[0];
    } else if (sizes.size() >= 2) {
        gradient.radius_x = sizes[0];
        gradient.radius_y = sizes[1];
    }
    return ok;
}

// The function call that starts at `start` ("name(...)"), without its name.
std::optional<std::string_view> Arguments(std::string_view value, std::size_t start) {
    const std::size_t open = value.find('(', start);
    if (open == std::string_view::npos) return std::nullopt;
    int depth = 0;
    for (std::size_t i = open; i < value.size(); ++i) {
        if (value[i] == '(') ++depth;
        // Counting the depth keeps the parentheses of an inner colour function from ending the
        // call. Text after the matching one is left out.
        if (value[i] == ')' && --depth == 0) return value.substr(open + 1, i - open - 1);
    }
    return std::nullopt;
}

}  // namespace

std::vector<std::string> SplitTopLevel(std::string_view value, char separator) {
    std::vector<std::string> parts;
    int depth = 0;
    std::size_t start = 0;
    // Runs one step past the end so that the last part is stored too. An empty value therefore
    // gives one empty part, not an empty list.
    for (std::size_t i = 0; i <= value.size(); ++i) {
        if (i < value.size()) {
            if (value[i] == '(') ++depth;
            if (value[i] == ')') depth = std::max(0, depth - 1);
            if (value[i] != separator || depth != 0) continue;
        }
        parts.emplace_back(Trimmed(value.substr(start, i - start)));
        start = i + 1;
    }
    return parts;
}

// Also true for a conic gradient, which ParseGradient turns down, so a match does not promise a
// result.
bool MentionsGradient(std::string_view value) { return AsciiLowered(value).find("gradient(") != std::string::npos; }

std::optional<Gradient> ParseGradient(std::string_view value, const EffectsContext& context) {
    const std::string lowered = AsciiLowered(value);
    const std::size_t at = lowered.find("gradient(");
    if (at == std::string::npos) return std::nullopt;
    std::size_t name_start = at;
    // Walks back to the start of the function's name: "-webkit-repeating-linear-gradient(" gives
    // "-webkit-repeating-linear-", which the steps below cut down to "linear-".
    while (name_start > 0 && (std::isalnum(static_cast<unsigned char>(lowered[name_start - 1])) ||
                              lowered[name_start - 1] == '-')) {
        --name_start;
    }
    std::string name = lowered.substr(name_start, at - name_start);
    // Vendor prefixes of the same functions (their old angle convention aside).
    for (const char* prefix : {"-webkit-", "-moz-", "-o-", "-ms-"}) {
        if (name.rfind(prefix, 0) == 0) name = name.substr(std::char_traits<char>::length(prefix));
    }
    Gradient gradient;
    if (name.rfind("repeating-", 0) == 0) {
        gradient.repeating = true;
        name = name.substr(10);
    }
    if (name == "linear-") gradient.kind = Gradient::Kind::Linear;
    else if (name == "radial-") gradient.kind = Gradient::Kind::Radial;
    else return std::nullopt;

    // The position comes from the lowered copy, but the arguments are cut from the original, so
    // the colour callback sees them as written.
    const auto arguments = Arguments(value, at);
    if (!arguments) return std::nullopt;
    std::vector<std::string> parts = SplitTopLevel(*arguments, ',');
    std::size_t first_stop = 0;
    if (!parts.empty()) {
        ColourStop probe;
        // The direction or shape is optional, so the first part is tried as a colour stop first.
        // Only when that fails must it read as the other, as "45deg" does.
        if (!ReadStop(parts[0], context, probe)) {
            const bool read = gradient.kind == Gradient::Kind::Linear ? ReadLinearDirection(parts[0], gradient)
                                                                      : ReadRadialShape(parts[0], context, gradient);
            if (!read) return std::nullopt;
            first_stop = 1;
        }
    }
    for (std::size_t i = first_stop; i < parts.size(); ++i) {
        ColourStop stop;
        if (!ReadStop(parts[i], context, stop)) return std::nullopt;
        gradient.stops.push_back(stop);
    }
    if (gradient.stops.empty()) return std::nullopt;
    return gradient;
}

std::vector<Shadow> ParseShadows(std::string_view value, const EffectsContext& context) {
    std::vector<Shadow> shadows;
    if (AsciiLowered(Trimmed(value)) == "none") return shadows;
    for (const std::string& part : SplitTopLevel(value, ',')) {
        Shadow shadow;
        // Stands unless the part names a colour of its own.
        shadow.colour = context.current_colour;
        std::vector<double> lengths;
        for (const std::string& token : Tokens(part)) {
            if (AsciiLowered(token) == "inset") {
                shadow.inset = true;
            } else if (const auto length = ReadLength(token, context)) {
                lengths.push_back(*length);
            } else if (const auto colour = ReadColour(token, context)) {
                shadow.colour = *colour;
            } else {
                // Also discards the shadows already read from earlier parts.
                return {};
            }
        }
        // Lengths count by order: "2px 3px 4px" sets x to 2, y to 3 and blur to 4, and leaves the
        // spread at its default. An empty value has no lengths and ends here.
        if (lengths.size() < 2 || lengths.size() > 4) return {};
        shadow.x = lengths[0];
        shadow.y = lengths[1];
        if (lengths.size() >= 3) shadow.blur = std::max(0.0, lengths[2]);
        if (lengths.size() >= 4) shadow.spread = lengths[3];
        shadows.push_back(shadow);
    }
    return shadows;
}

double ParseOpacity(std::string_view value) {
    double number = 0;
    std::string unit;
    if (!ReadNumber(Trimmed(value), number, unit)) return 1;
    // "50%" becomes 0.5, while a number with another unit counts as opaque. The clamp then brings
    // 1.5 down to 1.
    if (unit == "%") number /= 100;
    else if (!unit.empty()) return 1;
    return std::clamp(number, 0.0, 1.0);
}

}  // namespace vellis::native
