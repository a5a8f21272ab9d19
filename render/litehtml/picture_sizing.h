// Browsers let a picture that has an aspect ratio but no size of its own (an
// SVG with only a viewBox) take the whole width it is given; litehtml 0.6
// would show it at the viewBox's size. After parsing, such an <img> or
// inline <svg> without a width or height of its own gets width: 100%.
#pragma once

#include <functional>

#include <litehtml/litehtml.h>

#include "render/litehtml/image_store.h"

namespace vellis::native {

using PictureLookup = std::function<const LoadedImage*(const char* src)>;

void FitRatioOnlyPictures(const litehtml::element::ptr& root, const PictureLookup& find);

}  // namespace vellis::native
