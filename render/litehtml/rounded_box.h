// Rectangle paths with CSS corner radii, shared by borders, backgrounds and clips.
#pragma once

#include <cairo.h>

#include <litehtml/litehtml.h>

namespace vellis::native {

struct Box {
    double x = 0, y = 0, width = 0, height = 0;
};

inline Box BoxOf(const litehtml::position& position) {
    return {static_cast<double>(position.x), static_cast<double>(position.y), static_cast<double>(position.width),
            static_cast<double>(position.height)};
}

bool HasRadius(const litehtml::border_radiuses& radii);

// The radii shrunk so that adjacent corners never overlap, as CSS scales them.
litehtml::border_radiuses FittedRadii(const litehtml::border_radiuses& radii, const Box& box);

// Adds the box's outline with elliptical corners as a closed sub-path.
void AddRoundedBox(cairo_t* cr, const Box& box, const litehtml::border_radiuses& radii);

}  // namespace vellis::native
