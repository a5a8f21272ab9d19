// Images of a page (PNG, JPEG, GIF and whatever else gdk-pixbuf reads), from
// local files or data: URIs, decoded once and kept as cairo surfaces.
#pragma once

#include <map>
#include <memory>
#include <string>

#include "render/litehtml/cairo_owners.h"
#include "render/litehtml/resource_location.h"

namespace vellis::native {

struct LoadedImage {
    CairoSurface surface;  // premultiplied ARGB32
    int width = 0;
    int height = 0;
};

class ImageStore {
public:
    // The image, loaded on first use; null when it is refused, missing or
    // unreadable (the failure is remembered too).
    const LoadedImage* Find(const ResourceLocation& location);

private:
    std::map<std::string, std::unique_ptr<LoadedImage>> images_;
};

}  // namespace vellis::native
