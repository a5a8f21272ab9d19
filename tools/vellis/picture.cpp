/*
 * Reads a device-independent bitmap in place and hands out its rows as three bytes per pixel. Open
 * checks the header, the row size and the colour table, then keeps pointers into the caller's
 * blocks. Row and CopyRow do no checks of their own, so they need an Open that returned true and a
 * y from 0 to height - 1.
 */
#include "tools/vellis/picture.h"

#include <cstring>

#include "render/dib_layout.h"
#include "tools/vellis/row_vectors.h"

namespace vellis::cli {
namespace {

// The fourth byte is widened first, since a value of 128 or more shifted by 24 would not fit an
// int.
uint32_t Read32(const uint8_t* p) { return p[0] | p[1] << 8 | p[2] << 16 | static_cast<uint32_t>(p[3]) << 24; }
uint16_t Read16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | p[1] << 8); }

}  // namespace

bool DibRows::Open(const void* header_block, std::size_t header_size, const void* pixel_block,
                   std::size_t pixel_size, std::string& error) {
    const auto* header = static_cast<const uint8_t*>(header_block);
    if (header_size < 40 || Read32(header) < 40) {
        error = "the picture header is too short";
        return false;
    }
    const int32_t width = static_cast<int32_t>(Read32(header + 4));
    const int32_t signed_height = static_cast<int32_t>(Read32(header + 8));
    const uint16_t bits = Read16(header + 14);
    const uint32_t compression = Read32(header + 16);
    // A negative height marks top-down rows. INT32_MIN is refused because its negation below would
    // overflow.
    if (width <= 0 || signed_height == 0 || signed_height == INT32_MIN) {
        error = "the picture has no pixels";
        return false;
    }
    if (compression != 0 && !(compression == 3 && bits == 32)) {
        error = "compressed pictures are not supported";
        return false;
    }
    if (bits != 1 && bits != 4 && bits != 8 && bits != 24 && bits != 32) {
        error = "pictures of " + std::to_string(bits) + " bits per pixel are not supported";
        return false;
    }
    const int32_t height = signed_height > 0 ? signed_height : -signed_height;
    const std::optional<std::size_t> stride = DibRowBytes(width, bits);
    // Dividing avoids the overflow that stride times height could cause: 1000 bytes for 10 rows
    // allow a stride of up to 100.
    if (!stride || *stride > pixel_size / static_cast<uint64_t>(height)) {
        error = "the pixel block is smaller than the picture";
        return false;
    }

    // The colour table follows the header for palette pictures.
    const uint32_t header_bytes = Read32(header);
    const uint32_t used = Read32(header + 32);
    // A count of 0 means the full table. At 8 bits that is 256 entries of 4 bytes, so with a
    // 40-byte header the block must hold 1064 bytes.
    const uint32_t colours = bits <= 8 ? (used ? used : 1u << bits) : 0;
    if (bits <= 8 && header_bytes + 4ull * colours > header_size) {
        error = "the colour table is missing";
        return false;
    }
    // Fields change only after every check has passed, so a failed Open leaves the earlier state.
    width_ = width;
    height_ = height;
    bits_ = bits;
    bottom_up_ = signed_height > 0;
    stride_ = *stride;
    palette_ = header + header_bytes;
    colours_ = colours;
    pixels_ = static_cast<const uint8_t*>(pixel_block);
    return true;
}

const uint8_t* DibRows::Row(int32_t y, PixelOrder order, std::vector<uint8_t>& scratch) const {
    if (bits_ == 24 && order == PixelOrder::Bgr) return StoredRow(y);
    scratch.resize(static_cast<std::size_t>(width_) * 3);
    CopyRow(y, order, scratch.data());
    return scratch.data();
}

void DibRows::CopyRow(int32_t y, PixelOrder order, uint8_t* out) const {
    const uint8_t* row = StoredRow(y);
    const std::size_t bytes = static_cast<std::size_t>(width_) * 3;
    if (bits_ == 24 && order == PixelOrder::Bgr) {
        std::memcpy(out, row, bytes);
        return;
    }
    // Where each colour lands in the three bytes of a pixel.
    const int red = order == PixelOrder::Rgb ? 0 : 2, blue = 2 - red;
    if (bits_ == 24) {
        SwapRedAndBlue(row, out, static_cast<std::size_t>(width_));
        return;
    }
    for (int32_t x = 0; x < width_; ++x, out += 3) {
        const uint8_t* bgr;
        if (bits_ >= 24) {
            bgr = row + static_cast<std::size_t>(x) * (bits_ / 8);
        } else {
            const unsigned per_byte = 8 / bits_;
            // The leftmost pixel sits in the highest bits: at 4 bits, x = 2 reads byte 1 with
            // shift 4, and x = 3 the same byte with shift 0.
            const unsigned shift = 8 - bits_ * (x % per_byte + 1);
            const unsigned index = (row[x / per_byte] >> shift) & ((1u << bits_) - 1);
            // An index past the table takes entry 0, which keeps the read inside the header block.
            bgr = palette_ + 4 * (index < colours_ ? index : 0);
        }
        out[blue] = bgr[0], out[1] = bgr[1], out[red] = bgr[2];
    }
}

}  // namespace vellis::cli
