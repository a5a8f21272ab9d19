// Drawing what litehtml 0.6 leaves out, with cairo: gradients, box shadows
// (outer and inset, blurred) and blurred masks for text shadows.
#pragma once

#include <cairo.h>

#include <functional>

#include <litehtml/litehtml.h>

#include "render/litehtml/css_effects.h"
#include "render/litehtml/rounded_box.h"

namespace vellis::native {

// Fills the current clip with the gradient laid over `area` (its
// positioning area).
void PaintGradient(cairo_t* cr, const Gradient& gradient, const Box& area);

// The box shadows outside the border box (outer ones) and inside the padding
// box (inset ones), first shadow on top.
void PaintOuterShadows(cairo_t* cr, const std::vector<Shadow>& shadows, const Box& border_box,
                       const litehtml::border_radiuses& radii);
void PaintInsetShadows(cairo_t* cr, const std::vector<Shadow>& shadows, const Box& padding_box,
                       const litehtml::border_radiuses& radii);

// Paints the colour through the shape that `fill_shape` fills (in the
// context's coordinates, within `bounds`), blurred as CSS blurs a shadow with
// this blur radius.
void PaintBlurred(cairo_t* cr, const Box& bounds, double blur, const DrawingColour& colour,
                  const std::function<void(cairo_t*)>& fill_shape);

}  // namespace vellis::native
