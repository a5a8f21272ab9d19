#include <cstdio>
#include <memory>
#include <vector>

#include "base/unique_handle.h"
#include "render/dib_layout.h"
#include "tools/vellis/image_files.h"

namespace vellis::cli {
namespace {

void Put16(std::vector<uint8_t>& out, uint32_t value) {
    out.push_back(static_cast<uint8_t>(value));
    out.push_back(static_cast<uint8_t>(value >> 8));
}
void Put32(std::vector<uint8_t>& out, uint32_t value) {
    Put16(out, value & 0xFFFF);
    Put16(out, value >> 16);
}

}  // namespace

bool WriteBmp(const std::string& path, const DibView& picture, std::string& error) {
    const uint64_t stride = *DibStride(picture.width());
    const uint64_t image_bytes = stride * picture.height();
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

    UniqueHandle<std::FILE*, CallOnClose<std::fclose>> file(std::fopen(path.c_str(), "wb"));
    if (!file) {
        error = "cannot create " + path;
        return false;
    }
    bool ok = std::fwrite(head.data(), 1, head.size(), file.get()) == head.size();
    if (picture.StoredAsBmpRows()) {
        ok = ok && std::fwrite(picture.stored_rows(), 1, image_bytes, file.get()) == image_bytes;
    } else {
        std::vector<uint8_t> rgb(3 * static_cast<std::size_t>(picture.width()));
        std::vector<uint8_t> row(stride, 0);
        for (int32_t y = picture.height() - 1; ok && y >= 0; --y) {
            picture.RgbRow(y, rgb.data());
            for (int32_t x = 0; x < picture.width(); ++x) {
                row[3 * x] = rgb[3 * x + 2];
                row[3 * x + 1] = rgb[3 * x + 1];
                row[3 * x + 2] = rgb[3 * x];
            }
            ok = std::fwrite(row.data(), 1, row.size(), file.get()) == row.size();
        }
    }
    if (std::fclose(file.release()) != 0) ok = false;
    if (!ok) error = "cannot write " + path;
    return ok;
}

}  // namespace vellis::cli
