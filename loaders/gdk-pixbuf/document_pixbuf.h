// A document's bytes rendered into a GdkPixbuf of the size a viewer wants.
#pragma once

#include <gdk-pixbuf/gdk-pixbuf.h>

#include <functional>
#include <string_view>

#include "base/failure.h"
#include "base/gobject_owner.h"
#include "render/html_engine.h"

namespace vellis::pixbuf {

// Told the laid-out page's size, answers the picture size the viewer wants;
// a width or height of 0 or below wants no picture (the viewer only wanted
// the size, or cancels).
using WantedSize = std::function<PixelSize(PixelSize page)>;

// Renders the bytes as memory input (of the kind KindOfDocument decides;
// relative references resolve nowhere) and fits the page to the
// wanted size (see FitPage); without `wanted`, the whole page. Only the rows
// that the picture shows are drawn. A document that asks for another
// document as an image, through this loader on the same thread, does not get
// it: a page cannot be drawn inside itself.
Result<GObjectOwner<GdkPixbuf>> RenderDocumentPixbuf(std::string_view bytes, const WantedSize& wanted);

}  // namespace vellis::pixbuf
