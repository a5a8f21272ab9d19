#include "tools/vellis/picture.h"

#include "render/dib_layout.h"

namespace vellis::cli {
namespace {

uint32_t Read32(const uint8_t* p) { return p[0] | p[1] << 8 | p[2] << 16 | static_cast<uint32_t>(p[3]) << 24; }
uint16_t Read16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | p[1] << 8); }

}  // namespace

void DibView::RgbRow(int32_t y, uint8_t* out) const {
    const uint8_t* row = pixels_ + stride_ * static_cast<uint64_t>(bottom_up_ ? height_ - 1 - y : y);
    if (bits_ >= 24) {
        const unsigned step = bits_ / 8;
        for (int32_t x = 0; x < width_; ++x, out += 3, row += step) out[0] = row[2], out[1] = row[1], out[2] = row[0];
        return;
    }
    const unsigned per_byte = 8 / bits_;
    for (int32_t x = 0; x < width_; ++x, out += 3) {
        const unsigned shift = 8 - bits_ * (x % per_byte + 1);
        const unsigned index = (row[x / per_byte] >> shift) & ((1u << bits_) - 1);
        const uint8_t* entry = palette_ + 4 * (index < colours_ ? index : 0);
        out[0] = entry[2], out[1] = entry[1], out[2] = entry[0];
    }
}

bool DecodeDib(const void* header_block, std::size_t header_size, const void* pixel_block,
               std::size_t pixel_size, DibView& picture, std::string& error) {
    const auto* header = static_cast<const uint8_t*>(header_block);
    if (header_size < 40 || Read32(header) < 40) {
        error = "the picture header is too short";
        return false;
    }
    const int32_t width = static_cast<int32_t>(Read32(header + 4));
    const int32_t signed_height = static_cast<int32_t>(Read32(header + 8));
    const uint16_t bits = Read16(header + 14);
    const uint32_t compression = Read32(header + 16);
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
    const bool bottom_up = signed_height > 0;
    const int32_t height = bottom_up ? signed_height : -signed_height;
    const uint64_t stride = *DibRowBytes(width, bits);
    if (stride > pixel_size / static_cast<uint64_t>(height)) {
        error = "the pixel block is smaller than the picture";
        return false;
    }

    // The colour table follows the header for palette pictures.
    const uint32_t header_bytes = Read32(header);
    const uint32_t used = Read32(header + 32);
    const uint32_t colours = bits <= 8 ? (used ? used : 1u << bits) : 0;
    if (bits <= 8 && header_bytes + 4ull * colours > header_size) {
        error = "the colour table is missing";
        return false;
    }

    picture.width_ = width;
    picture.height_ = height;
    picture.bits_ = bits;
    picture.bottom_up_ = bottom_up;
    picture.stride_ = static_cast<std::size_t>(stride);
    picture.pixels_ = static_cast<const uint8_t*>(pixel_block);
    picture.palette_ = header + header_bytes;
    picture.colours_ = colours;
    return true;
}

}  // namespace vellis::cli
