// CSS values that litehtml 0.6 keeps as raw text and never draws, read into
// plain records: gradients, box and text shadows, opacity.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <litehtml/litehtml.h>

#include "render/litehtml/drawing_colour.h"

namespace vellis::native {

// Turns one CSS colour into numbers; null when the text is no colour.
using ColourReader = std::optional<DrawingColour> (*)(const std::string& text, void* context);

struct ColourStop {
    DrawingColour colour;
    std::optional<double> percent;  // 0..100 along the gradient line
    std::optional<double> pixels;   // or a length
};

struct Gradient {
    enum class Kind { Linear, Radial };
    enum class Extent { ClosestSide, FarthestSide, ClosestCorner, FarthestCorner };
    Kind kind = Kind::Linear;
    bool repeating = false;
    // Linear: the direction in degrees (0 = up, 90 = right), or a corner
    // ("to bottom right": corner_x = 1, corner_y = 1), which depends on the
    // box's shape.
    double angle = 180;
    int corner_x = 0;
    int corner_y = 0;
    // Radial.
    bool circle = false;
    Extent extent = Extent::FarthestCorner;
    std::optional<double> radius_x, radius_y;  // explicit sizes in pixels
    double center_x = 50, center_y = 50;       // percent of the box
    std::vector<ColourStop> stops;
};

struct Shadow {
    double x = 0, y = 0, blur = 0, spread = 0;
    DrawingColour colour;
    bool inset = false;
};

struct EffectsContext {
    ColourReader read_colour = nullptr;
    void* colour_context = nullptr;
    double font_size = 16;    // for em
    DrawingColour current_colour{0, 0, 0, 1};  // for currentColor and shadows without a colour
};

// The gradient of a background value ("linear-gradient(...)" and the like,
// alone or among other background values), or nothing.
std::optional<Gradient> ParseGradient(std::string_view value, const EffectsContext& context);
// True when the value names a gradient, parsable or not.
bool MentionsGradient(std::string_view value);

// box-shadow and text-shadow lists; empty for "none" and for what cannot be read.
std::vector<Shadow> ParseShadows(std::string_view value, const EffectsContext& context);

// opacity: a number or a percentage, clamped to 0..1; 1 for what cannot be read.
double ParseOpacity(std::string_view value);

// The value split at commas outside parentheses, each part trimmed.
std::vector<std::string> SplitTopLevel(std::string_view value, char separator);

}  // namespace vellis::native
