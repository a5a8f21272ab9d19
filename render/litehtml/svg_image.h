// SVG pictures through librsvg: recognised by their text, sized as browsers
// size them, and drawn as vectors at whatever size the page gives them.
#pragma once

#include <cairo.h>
#include <librsvg/rsvg.h>

#include <memory>
#include <string_view>

#include "render/litehtml/gobject_owners.h"
#include "render/litehtml/svg_library.h"

namespace vellis::native {

// True when the bytes are SVG markup (an XML declaration, comments and a
// doctype may come before the <svg> element).
bool LooksLikeSvg(std::string_view bytes);

struct SvgSize {
    double width = 0;
    double height = 0;
    // True when the picture has an aspect ratio (a viewBox) but no size of
    // its own: browsers then fit it to the space it is given.
    bool ratio_only = false;
};

class SvgPicture {
public:
    // Null when librsvg cannot read the markup.
    static std::unique_ptr<SvgPicture> FromBytes(std::string_view bytes);

    // Its width and height attributes in pixels; a missing one follows from
    // the viewBox's ratio; with neither, browsers' 300 x 150.
    SvgSize size() const { return size_; }

    // Draws the picture fitted into the rectangle (its own
    // preserveAspectRatio decides how).
    void Draw(cairo_t* cr, double x, double y, double width, double height) const;

private:
    SvgPicture(const SvgLibrary& rsvg, GObjectOwner<RsvgHandle> handle);

    const SvgLibrary& rsvg_;
    GObjectOwner<RsvgHandle> handle_;
    SvgSize size_;
};

}  // namespace vellis::native
