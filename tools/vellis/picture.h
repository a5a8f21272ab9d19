// A picture as the host received it, converted to plain RGB rows.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace vellis::cli {

struct RgbPicture {
    int32_t width = 0;
    int32_t height = 0;
    std::vector<uint8_t> rgb;  // top row first, 3 bytes per pixel

    const uint8_t* Row(int32_t y) const { return rgb.data() + static_cast<std::size_t>(y) * width * 3; }
};

// Reads a device-independent bitmap: the header block (BITMAPINFOHEADER and
// any colour table) and the pixel block. 1, 4, 8, 24 and 32 bits per pixel,
// bottom-up or top-down. Empty with `error` set when the picture is unusable.
bool DecodeDib(const void* header_block, std::size_t header_size, const void* pixel_block,
               std::size_t pixel_size, RgbPicture& picture, std::string& error);

}  // namespace vellis::cli
