#include "tools/vellis/picture.h"

#include <cstring>

#include "render/dib_layout.h"

namespace vellis::cli {
namespace {

uint32_t Read32(const uint8_t* p) { return p[0] | p[1] << 8 | p[2] << 16 | static_cast<uint32_t>(p[3]) << 24; }
uint16_t Read16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | p[1] << 8); }

}  // namespace

bool DecodeDib(const void* header_block, std::size_t header_size, const void* pixel_block,
               std::size_t pixel_size, RgbPicture& picture, std::string& error) {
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
    const uint8_t* palette = header + header_bytes;

    picture.width = width;
    picture.height = height;
    picture.rgb.assign(static_cast<std::size_t>(width) * height * 3, 0);
    const auto* pixels = static_cast<const uint8_t*>(pixel_block);
    for (int32_t y = 0; y < height; ++y) {
        const uint8_t* row = pixels + stride * static_cast<uint64_t>(bottom_up ? height - 1 - y : y);
        uint8_t* out = picture.rgb.data() + static_cast<std::size_t>(y) * width * 3;
        for (int32_t x = 0; x < width; ++x, out += 3) {
            if (bits >= 24) {
                const uint8_t* p = row + static_cast<std::size_t>(x) * (bits / 8);
                out[0] = p[2], out[1] = p[1], out[2] = p[0];
                continue;
            }
            const unsigned per_byte = 8 / bits;
            const unsigned shift = 8 - bits * (x % per_byte + 1);
            const unsigned index = (row[x / per_byte] >> shift) & ((1u << bits) - 1);
            const uint8_t* entry = palette + 4 * (index < colours ? index : 0);
            out[0] = entry[2], out[1] = entry[1], out[2] = entry[0];
        }
    }
    return true;
}

}  // namespace vellis::cli
