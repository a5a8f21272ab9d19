/*
 * Computes row and buffer sizes and the header for bitmaps, and converts pixels to HIMETRIC. A
 * size that cannot be represented becomes an empty optional in DibRowBytes and passes through
 * DibStride to DibPixelBytes.
 */
#include "render/dib_layout.h"

#include <limits>

namespace vellis {

std::optional<std::size_t> DibRowBytes(int32_t width, int bits_per_pixel) {
    if (width <= 0 || bits_per_pixel <= 0) return std::nullopt;
    // Five pixels at 24 bits are 120 bits: (120 + 31) / 32 * 4 gives 16 bytes, 15 of pixels and
    // one of padding.
    const uint64_t stride = (static_cast<uint64_t>(width) * static_cast<uint64_t>(bits_per_pixel) + 31) / 32 * 4;
    if (stride > std::numeric_limits<std::size_t>::max()) return std::nullopt;
    return static_cast<std::size_t>(stride);
}

std::optional<std::size_t> DibStride(int32_t width) { return DibRowBytes(width, 24); }

std::optional<std::size_t> DibPixelBytes(int32_t width, int32_t height) {
    const std::optional<std::size_t> stride = DibStride(width);
    if (!stride || height <= 0) return std::nullopt;
    // Divides because the product itself could wrap around.
    if (*stride > std::numeric_limits<std::size_t>::max() / static_cast<std::size_t>(height)) return std::nullopt;
    return *stride * static_cast<std::size_t>(height);
}

BitmapInfoHeader MakeDibHeader(int32_t width, int32_t height) {
    BitmapInfoHeader header{};
    header.biSize = sizeof(BitmapInfoHeader);
    header.biWidth = width;
    header.biHeight = height;
    header.biPlanes = 1;
    header.biBitCount = 24;
    header.biCompression = 0;  // BI_RGB
    return header;
}

int32_t PixelsToHimetric(int32_t pixels) {
    // Widened before negating, as the lowest int32_t has no positive counterpart. Adding 48, half
    // the divisor, rounds: 10 pixels give 25448 / 96 = 265.
    const int64_t magnitude = (static_cast<int64_t>(pixels < 0 ? -static_cast<int64_t>(pixels) : pixels) * 2540 + 48) / 96;
    return static_cast<int32_t>(pixels < 0 ? -magnitude : magnitude);
}

HimetricSize ToHimetric(PixelSize size) { return {PixelsToHimetric(size.width), PixelsToHimetric(size.height)}; }

}  // namespace vellis
