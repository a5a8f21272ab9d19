// Images of a page (PNG, JPEG, GIF and whatever else gdk-pixbuf reads, and
// SVG through librsvg), from local files, data: URIs or inline <svg>
// elements, decoded once: raster images as cairo surfaces, SVG as pictures
// drawn at the size they are shown.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "render/litehtml/cairo_owners.h"
#include "render/litehtml/resource_location.h"
#include "render/litehtml/svg_image.h"

namespace vellis::native {

struct LoadedImage {
    CairoSurface surface;  // premultiplied ARGB32; null for SVG
    std::unique_ptr<SvgPicture> svg;
    int width = 0;   // the natural size in pixels
    int height = 0;
    // An SVG with an aspect ratio but no size of its own (see SvgSize).
    bool ratio_only = false;

    // The picture as a surface of about `width` x `height` pixels (for SVG,
    // drawn at that size; a raster image as it is); null when cairo refuses.
    CairoSurface TileOfSize(double width, double height) const;
};

class ImageStore {
public:
    // The image, loaded on first use; null when it is refused, missing or
    // unreadable (the failure is remembered too).
    const LoadedImage* Find(const ResourceLocation& location);

    // Inline SVG markup kept under a key of its own, which Find(key) finds.
    const std::string& AddInlineSvg(std::string markup);
    const LoadedImage* FindInlineSvg(std::string_view key);

private:
    std::map<std::string, std::string> inline_svg_;       // key -> markup
    std::map<std::string, std::string> inline_svg_keys_;  // markup -> key
    std::map<std::string, std::unique_ptr<LoadedImage>> images_;
};

}  // namespace vellis::native
