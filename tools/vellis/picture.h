// A picture as the host received it, read where it lies: the layout of the
// DIB in the plug-in's blocks, and its rows converted one at a time, so that
// no second copy of a large picture is made.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace vellis::cli {

class DibView {
public:
    int32_t width() const { return width_; }
    int32_t height() const { return height_; }

    // Row `y` from the top in 8-bit red-green-blue, into 3 * width bytes.
    void RgbRow(int32_t y, uint8_t* out) const;

    // Whether the rows are stored as a 24-bit BMP file stores them: bottom
    // row first, blue-green-red, padded to four bytes.
    bool StoredAsBmpRows() const { return bits_ == 24 && bottom_up_; }
    // The pixel block's rows as stored, `stride` bytes each.
    const uint8_t* stored_rows() const { return pixels_; }
    std::size_t stride() const { return stride_; }

private:
    friend bool DecodeDib(const void*, std::size_t, const void*, std::size_t, DibView&, std::string&);

    int32_t width_ = 0;
    int32_t height_ = 0;
    uint16_t bits_ = 0;
    bool bottom_up_ = true;
    std::size_t stride_ = 0;
    const uint8_t* pixels_ = nullptr;
    const uint8_t* palette_ = nullptr;
    uint32_t colours_ = 0;
};

// Reads a device-independent bitmap: the header block (BITMAPINFOHEADER and
// any colour table) and the pixel block. 1, 4, 8, 24 and 32 bits per pixel,
// bottom-up or top-down. The view refers to both blocks, which must stay
// where they are while it is used. False with `error` set when the picture
// is unusable.
bool DecodeDib(const void* header_block, std::size_t header_size, const void* pixel_block,
               std::size_t pixel_size, DibView& picture, std::string& error);

}  // namespace vellis::cli
