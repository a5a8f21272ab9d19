// A picture as the host received it: a device-independent bitmap read in
// place, row by row, in the byte order that an image writer wants.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace vellis::cli {

enum class PixelOrder { Rgb, Bgr };  // three bytes per pixel

class DibRows {
public:
    // Checks the header block (BITMAPINFOHEADER and any colour table) and that
    // the pixel block holds every row: 1, 4, 8, 24 and 32 bits per pixel,
    // bottom-up or top-down. False with `error` set when the picture is
    // unusable. The blocks must outlive this object.
    bool Open(const void* header_block, std::size_t header_size, const void* pixel_block, std::size_t pixel_size,
              std::string& error);

    int32_t width() const { return width_; }
    int32_t height() const { return height_; }

    // Row y (0 is the top row) in `order`: straight from the pixel block
    // where it is stored that way (24-bit rows as BGR), else converted into
    // `scratch`. Valid until `scratch` changes.
    const uint8_t* Row(int32_t y, PixelOrder order, std::vector<uint8_t>& scratch) const;
    // Row y in `order` written to `out`, which takes 3 x width bytes.
    void CopyRow(int32_t y, PixelOrder order, uint8_t* out) const;

private:
    const uint8_t* StoredRow(int32_t y) const {
        return pixels_ + stride_ * static_cast<std::size_t>(bottom_up_ ? height_ - 1 - y : y);
    }

    int32_t width_ = 0;
    int32_t height_ = 0;
    uint16_t bits_ = 0;
    bool bottom_up_ = true;
    std::size_t stride_ = 0;
    const uint8_t* palette_ = nullptr;
    uint32_t colours_ = 0;
    const uint8_t* pixels_ = nullptr;
};

}  // namespace vellis::cli
