// The native drawing target: a 32-bit xRGB pixel buffer of our own, painted
// through cairo in bands so that pages beyond cairo's 32,767-pixel surface
// limit still work, and read back as 24-bit bottom-up DIB rows.
#pragma once

#include <cairo.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <memory>
#include <optional>

#include "base/unique_handle.h"
#include "render/html_engine.h"

namespace vellis::native {

struct PixelRect {
    int32_t x = 0;
    int32_t y = 0;
    int32_t width = 0;
    int32_t height = 0;
};

// Bytes of a 32-bit buffer of the given size, or nothing for sizes <= 0 and
// for buffers larger than `limit` (which includes every product that would
// overflow).
std::optional<std::size_t> PixelBufferBytes(PixelSize size, std::uint64_t limit);

class PixelCanvas final : public Canvas {
public:
    // The largest edge of one cairo image surface.
    static constexpr int32_t kCairoSurfaceLimit = 32767;
    // litehtml walks the whole document for every band, so bands are as large
    // as cairo allows.
    static constexpr int32_t kDefaultBandExtent = kCairoSurfaceLimit;
    // The largest buffer accepted: what a 32-bit host could still address,
    // and small enough for cairo's int strides.
    static constexpr std::uint64_t kMaxBufferBytes = INT32_MAX;

    // `band_extent` is the largest width and height of one band (at most the
    // cairo limit).
    explicit PixelCanvas(int32_t band_extent = kDefaultBandExtent);

    bool SelectNewBitmap(PixelSize size) override;
    void ReadPixels(const BitmapInfoHeader& header, void* pixels, int32_t lines) override;

    // The selected bitmap's size; 0 x 0 before the first one.
    PixelSize size() const { return size_; }

    // Calls `paint` once for each band of the bitmap: the context's origin is
    // the bitmap's top left corner and it is clipped to the band. False when
    // no bitmap is selected or cairo refuses a band.
    using BandPainter = std::function<void(cairo_t* cr, const PixelRect& band)>;
    bool PaintInBands(const BandPainter& paint);

private:
    using PixelMemory = UniqueHandle<std::uint32_t*, CallOnClose<std::free>>;

    int32_t band_extent_;
    PixelSize size_{0, 0};
    PixelMemory pixels_;
};

}  // namespace vellis::native
