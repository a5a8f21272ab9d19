// The native drawing target. Drawings are kept, not painted, until the pixels
// are read: then they are painted band by band, on the reading thread, into
// two band surfaces of at most 8 MB in turn, and each band's rows are
// converted straight into the 24-bit bottom-up DIB rows on other threads
// while the next band is painted. Nothing beside the picture grows with the
// page, and pages beyond cairo's 32,767-pixel surface limit work.
#pragma once

#include <cairo.h>

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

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

// What one read paints and where it writes (pixel_canvas.cpp).
struct BandRead;
struct DibLines;

class PixelCanvas final : public Canvas {
public:
    // The largest edge of one cairo image surface.
    static constexpr int32_t kCairoSurfaceLimit = 32767;
    // The largest edge of a band. Surfaces near cairo's limit lose the glyphs
    // that straddle their bottom edge (pixman keeps some boxes in 16 bits);
    // the drawing of a band walks only the elements near it, so smaller
    // bands cost little.
    static constexpr int32_t kDefaultBandExtent = 8192;
    // The most a band surface takes: wide pages get shorter bands.
    static constexpr std::size_t kMaxBandBytes = std::size_t{8} << 20;
    // Rows and columns painted beyond each band's inner edges and not kept:
    // cairo draws a glyph or a line that crosses the edge of its surface or
    // clip a little differently from one drawn whole, so nothing that a
    // band keeps is drawn near an edge.
    static constexpr int32_t kBandOverlap = 128;
    // The largest bitmap accepted, counted at 4 bytes a pixel: what a 32-bit
    // host could still address.
    static constexpr std::uint64_t kMaxBufferBytes = INT32_MAX;

    // `band_extent` is the largest width and height of one band (at most the
    // cairo limit); bands are shorter where that would exceed kMaxBandBytes.
    explicit PixelCanvas(int32_t band_extent = kDefaultBandExtent);

    // Takes the size and forgets the drawings of the earlier bitmap.
    bool SelectNewBitmap(PixelSize size) override;
    bool AcceptsBitmap(PixelSize size) override;
    // Paints the drawings and converts them; rows that no drawing covers are
    // black.
    void ReadPixels(const BitmapInfoHeader& header, void* pixels, int32_t lines) override;

    // The selected bitmap's size; 0 x 0 before the first one.
    PixelSize size() const { return size_; }

    // Adds a drawing of the bitmap, made once for each band when the pixels
    // are read: the context's origin is the bitmap's top left corner and it
    // is clipped to the band. What the painter refers to must live until
    // then. False when no bitmap is selected. A first drawing that `covers`
    // the bitmap fills every pixel of each band with opaque paint before
    // anything else: the bands are then not cleared for it.
    using BandPainter = std::function<void(cairo_t* cr, const PixelRect& band)>;
    enum class Cover { Part, Whole };
    bool AddDrawing(BandPainter paint, Cover covers = Cover::Part);

    // The bytes of one band surface; a read of more than one band paints
    // into two.
    std::size_t BandSurfaceBytes() const;

private:
    // The part of the page each band keeps, the margins painted around it at
    // inner edges, and the surface that holds both.
    struct Bands {
        PixelSize kept{0, 0};
        int32_t margin_x = 0;
        int32_t margin_y = 0;
        PixelSize surface{0, 0};
    };
    Bands BandLayout() const;
    // The bands that a read into `dib` paints, in their order.
    std::vector<BandRead> BandsToRead(const DibLines& dib) const;
    // Paints one band into `surface_pixels` (stride `stride`); false when
    // cairo refuses it.
    bool PaintBand(unsigned char* surface_pixels, int stride, const PixelRect& band) const;

    int32_t band_extent_;
    PixelSize size_{0, 0};
    bool selected_ = false;
    std::vector<BandPainter> drawings_;
    bool first_covers_ = false;  // the first drawing covers the bitmap
};

}  // namespace vellis::native
