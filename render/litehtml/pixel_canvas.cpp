#include "render/litehtml/pixel_canvas.h"

#include <algorithm>
#include <cstring>

#include "render/litehtml/cairo_owners.h"

namespace vellis::native {
namespace {

constexpr int kBytesPerPixel = 4;

std::size_t DibStride(int32_t width) { return ((3 * static_cast<std::size_t>(width) + 3) / 4) * 4; }

}  // namespace

std::optional<std::size_t> PixelBufferBytes(PixelSize size, std::uint64_t limit) {
    if (size.width <= 0 || size.height <= 0) return std::nullopt;
    const std::uint64_t row = std::uint64_t{static_cast<std::uint32_t>(size.width)} * kBytesPerPixel;
    if (row > limit / static_cast<std::uint32_t>(size.height)) return std::nullopt;
    const std::uint64_t bytes = row * static_cast<std::uint32_t>(size.height);
    if (bytes > limit || bytes > SIZE_MAX) return std::nullopt;
    return static_cast<std::size_t>(bytes);
}

PixelCanvas::PixelCanvas(int32_t band_extent)
    : band_extent_(std::clamp<int32_t>(band_extent, 1, kCairoSurfaceLimit)) {}

bool PixelCanvas::SelectNewBitmap(PixelSize size) {
    const auto bytes = PixelBufferBytes(size, kMaxBufferBytes);
    if (!bytes) return false;
    PixelMemory pixels(
        static_cast<std::uint32_t*>(std::calloc(*bytes / kBytesPerPixel, kBytesPerPixel)));
    if (!pixels) return false;
    pixels_ = std::move(pixels);
    size_ = size;
    return true;
}

void PixelCanvas::ReadPixels(const BitmapInfoHeader& header, void* pixels, int32_t lines) {
    if (!pixels_ || pixels == nullptr || header.biBitCount != 24 || header.biWidth <= 0 || header.biHeight == 0) {
        return;
    }
    const bool bottom_up = header.biHeight > 0;
    const int64_t header_height = bottom_up ? header.biHeight : -static_cast<int64_t>(header.biHeight);
    const int32_t header_rows = static_cast<int32_t>(std::min<int64_t>(header_height, INT32_MAX));
    const int32_t rows = std::min({lines, header_rows, size_.height});
    const int32_t columns = std::min(header.biWidth, size_.width);
    const std::size_t stride = DibStride(header.biWidth);
    auto* out = static_cast<unsigned char*>(pixels);
    for (int32_t line = 0; line < rows; ++line) {
        // DIB line 0 is the page's bottom row when the header says bottom-up.
        const int32_t source_row = bottom_up ? header_rows - 1 - line : line;
        unsigned char* row_out = out + static_cast<std::size_t>(line) * stride;
        std::memset(row_out, 0, stride);
        if (source_row >= size_.height) continue;
        const std::uint32_t* row_in = pixels_.get() + static_cast<std::size_t>(source_row) * size_.width;
        for (int32_t x = 0; x < columns; ++x) {
            const std::uint32_t pixel = row_in[x];
            row_out[3 * x + 0] = static_cast<unsigned char>(pixel & 0xFF);
            row_out[3 * x + 1] = static_cast<unsigned char>((pixel >> 8) & 0xFF);
            row_out[3 * x + 2] = static_cast<unsigned char>((pixel >> 16) & 0xFF);
        }
    }
}

bool PixelCanvas::PaintInBands(const BandPainter& paint) {
    if (!pixels_) return false;
    const int stride = size_.width * kBytesPerPixel;
    for (int32_t top = 0; top < size_.height; top += band_extent_) {
        for (int32_t left = 0; left < size_.width; left += band_extent_) {
            const PixelRect band{left, top, std::min(band_extent_, size_.width - left),
                                 std::min(band_extent_, size_.height - top)};
            auto* origin = reinterpret_cast<unsigned char*>(pixels_.get()) +
                           static_cast<std::size_t>(top) * stride + static_cast<std::size_t>(left) * kBytesPerPixel;
            CairoSurface surface(
                cairo_image_surface_create_for_data(origin, CAIRO_FORMAT_RGB24, band.width, band.height, stride));
            if (cairo_surface_status(surface.get()) != CAIRO_STATUS_SUCCESS) return false;
            {
                CairoContext cr(cairo_create(surface.get()));
                if (cairo_status(cr.get()) != CAIRO_STATUS_SUCCESS) return false;
                cairo_translate(cr.get(), -band.x, -band.y);
                cairo_rectangle(cr.get(), band.x, band.y, band.width, band.height);
                cairo_clip(cr.get());
                paint(cr.get(), band);
            }
            cairo_surface_finish(surface.get());
        }
    }
    return true;
}

}  // namespace vellis::native
