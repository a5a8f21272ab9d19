#include <png.h>
#include <zlib.h>

#include <vector>

#include "base/unique_handle.h"
#include "tools/vellis/image_writers.h"

namespace vellis::cli {
namespace {

// libpng's write and info structures, destroyed together.
struct PngWriteStructs {
    png_structp png = nullptr;
    png_infop info = nullptr;
    bool operator==(const PngWriteStructs& other) const { return png == other.png && info == other.info; }
};
struct PngWriteStructsDestroyer {
    void operator()(PngWriteStructs structs) const { png_destroy_write_struct(&structs.png, &structs.info); }
};
using PngWriteSession = UniqueHandle<PngWriteStructs, PngWriteStructsDestroyer>;

PngWriteSession CreatePngWriteSession() {
    PngWriteStructs structs;
    structs.png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    if (structs.png) structs.info = png_create_info_struct(structs.png);
    return PngWriteSession(structs);
}

// libpng reports errors by longjmp; this function holds no C++ objects with
// destructors between setjmp and the calls that may jump (the row buffer
// belongs to the caller).
bool WriteRows(png_structp png, png_infop info, std::FILE* stream, const DibRows& picture,
               std::vector<uint8_t>& scratch) {
    if (setjmp(png_jmpbuf(png))) return false;
    png_init_io(png, stream);
    png_set_IHDR(png, info, static_cast<png_uint_32>(picture.width()), static_cast<png_uint_32>(picture.height()),
                 8, PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    // Pages are mostly flat colour: the left-neighbour filter with run-length
    // deflate writes them four times faster than libpng's defaults, in files
    // about twice as large (still a fraction of a BMP's size).
    png_set_filter(png, 0, PNG_FILTER_SUB);
    png_set_compression_strategy(png, Z_RLE);
    png_set_compression_level(png, 1);
    png_write_info(png, info);
    // The rows go in as the picture holds them, blue first.
    png_set_bgr(png);
    for (int32_t y = 0; y < picture.height(); ++y) {
        png_write_row(png, picture.Row(y, PixelOrder::Bgr, scratch));
    }
    png_write_end(png, nullptr);
    return true;
}

}  // namespace

bool WritePng(const DibRows& picture, const ImageSettings&, std::FILE* stream, std::string& error) {
    const PngWriteSession session = CreatePngWriteSession();
    const PngWriteStructs& structs = session.get();
    if (!structs.png || !structs.info) {
        error = "out of memory";
        return false;
    }
    std::vector<uint8_t> scratch;
    return WriteRows(structs.png, structs.info, stream, picture, scratch);
}

}  // namespace vellis::cli
