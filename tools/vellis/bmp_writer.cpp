/*
 * Writes an uncompressed 24-bit BMP: a 54-byte header built in memory, then the rows from last to
 * first, each padded to the stride. The first short write ends the loop and makes the result
 * false.
 */
#include <cstdint>
#include <vector>

#include "render/dib_layout.h"
#include "tools/vellis/image_writers.h"

namespace vellis::cli {
namespace {

// Least significant byte first, as BMP fields are stored: 0x4D42 goes out as 0x42, 0x4D, the
// letters "BM".
void Put16(std::vector<uint8_t>& out, uint32_t value) {
    out.push_back(static_cast<uint8_t>(value));
    out.push_back(static_cast<uint8_t>(value >> 8));
}
void Put32(std::vector<uint8_t>& out, uint32_t value) {
    Put16(out, value & 0xFFFF);
    Put16(out, value >> 16);
}

}  // namespace

bool WriteBmp(const DibRows& picture, const ImageSettings&, OutputStream& output, std::string& error) {
    std::FILE* const stream = output.Open();
    if (stream == nullptr) return false;
    const uint64_t stride = *DibStride(picture.width());
    const uint64_t image_bytes = stride * static_cast<uint64_t>(picture.height());
    // The header's file size field has 32 bits; the sum is made in 64 so that it cannot wrap
    // before this test.
    if (54 + image_bytes > UINT32_MAX) {
        error = "the picture is too large for a BMP file";
        return false;
    }
    std::vector<uint8_t> head;
    Put16(head, 0x4D42);  // "BM"
    Put32(head, static_cast<uint32_t>(54 + image_bytes));
    Put32(head, 0);
    Put32(head, 54);
    Put32(head, 40);
    Put32(head, static_cast<uint32_t>(picture.width()));
    Put32(head, static_cast<uint32_t>(picture.height()));
    Put16(head, 1);
    Put16(head, 24);
    for (int i = 0; i < 6; ++i) Put32(head, 0);

    bool ok = std::fwrite(head.data(), 1, head.size(), stream) == head.size();
    // A row 5 pixels wide has 15 bytes and a stride of 16, so one padding byte follows it.
    const std::size_t row_bytes = static_cast<std::size_t>(picture.width()) * 3;
    const uint8_t padding[3] = {};
    std::vector<uint8_t> scratch;
    // A positive height in the header means that the bottom row comes first.
    for (int32_t y = picture.height() - 1; ok && y >= 0; --y) {
        ok = std::fwrite(picture.Row(y, PixelOrder::Bgr, scratch), 1, row_bytes, stream) == row_bytes &&
             std::fwrite(padding, 1, stride - row_bytes, stream) == stride - row_bytes;
    }
    return ok;
}

}  // namespace vellis::cli
