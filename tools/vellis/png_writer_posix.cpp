#include <png.h>
#include <zlib.h>

#include <cstdio>
#include <memory>

#include "tools/vellis/image_files.h"

namespace vellis::cli {
namespace {

struct FileCloser {
    void operator()(std::FILE* file) const { std::fclose(file); }
};

// Owns libpng's write and info structures.
class PngWriteSession {
public:
    PngWriteSession() : png_(png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr)) {
        if (png_) info_ = png_create_info_struct(png_);
    }
    ~PngWriteSession() { png_destroy_write_struct(&png_, &info_); }
    PngWriteSession(const PngWriteSession&) = delete;
    PngWriteSession& operator=(const PngWriteSession&) = delete;

    png_structp png() const { return png_; }
    png_infop info() const { return info_; }

private:
    png_structp png_ = nullptr;
    png_infop info_ = nullptr;
};

// libpng reports errors by longjmp; this function holds no C++ objects with
// destructors between setjmp and the calls that may jump.
bool WriteRows(png_structp png, png_infop info, std::FILE* file, const RgbPicture& picture) {
    if (setjmp(png_jmpbuf(png))) return false;
    png_init_io(png, file);
    png_set_IHDR(png, info, static_cast<png_uint_32>(picture.width), static_cast<png_uint_32>(picture.height), 8,
                 PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    // Pages are mostly flat colour: the left-neighbour filter with run-length
    // deflate writes them four times faster than libpng's defaults, in files
    // about twice as large (still a fraction of a BMP's size).
    png_set_filter(png, 0, PNG_FILTER_SUB);
    png_set_compression_strategy(png, Z_RLE);
    png_set_compression_level(png, 1);
    png_write_info(png, info);
    for (int32_t y = 0; y < picture.height; ++y) png_write_row(png, picture.Row(y));
    png_write_end(png, nullptr);
    return true;
}

}  // namespace

bool WritePng(const std::string& path, const RgbPicture& picture, std::string& error) {
    std::unique_ptr<std::FILE, FileCloser> file(std::fopen(path.c_str(), "wb"));
    if (!file) {
        error = "cannot create " + path;
        return false;
    }
    PngWriteSession session;
    if (!session.png() || !session.info() || !WriteRows(session.png(), session.info(), file.get(), picture) ||
        std::fclose(file.release()) != 0) {
        error = "cannot write " + path;
        return false;
    }
    return true;
}

}  // namespace vellis::cli
