// The layout of a 24-bit bottom-up device-independent bitmap, and the
// conversion of pixel sizes to the engine's HIMETRIC extents.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>

#include "render/html_engine.h"

namespace vellis {

// Bytes per row of a DIB of any depth: the row's bits rounded up to a
// multiple of 32. Empty for widths of 0 or below, depths of 0 or below and
// sizes that do not fit in memory arithmetic.
std::optional<std::size_t> DibRowBytes(int32_t width, int bits_per_pixel);
// The plug-in's pictures: three bytes per pixel, rounded up to a multiple of four.
std::optional<std::size_t> DibStride(int32_t width);
std::optional<std::size_t> DibPixelBytes(int32_t width, int32_t height);

// The header that describes a W x H 24-bit bottom-up picture.
BitmapInfoHeader MakeDibHeader(int32_t width, int32_t height);

// Hundredths of a millimetre at a fixed 96 pixels per inch, rounded to
// nearest with halves away from zero (MulDiv(pixels, 2540, 96)).
int32_t PixelsToHimetric(int32_t pixels);
HimetricSize ToHimetric(PixelSize size);

}  // namespace vellis
