/*
 * Writes a drawn page as an RGB PNG through libpng, with owning objects closing the file and
 * freeing libpng's structures on every return. Pixels pass from the page through one reused row
 * buffer, top row first. The result is false if the file cannot be opened, a structure cannot be
 * created, or libpng reports an error.
 */
#include "tests/native/png_output.h"

#include <png.h>

#include <cstdio>
#include <memory>
#include <vector>

namespace vellis::testing {
namespace {

struct FileClose {
    void operator()(std::FILE* file) const noexcept { std::fclose(file); }
};

// The libpng write structures, destroyed together.
class PngWriter {
public:
    PngWriter() : png_(png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr)) {
        if (png_ != nullptr) info_ = png_create_info_struct(png_);
    }
    // libpng accepts null pointers here, so a half-built writer is destroyed the same way.
    ~PngWriter() { png_destroy_write_struct(&png_, &info_); }
    PngWriter(const PngWriter&) = delete;
    PngWriter& operator=(const PngWriter&) = delete;

    png_structp png() const { return png_; }
    png_infop info() const { return info_; }

private:
    png_structp png_ = nullptr;
    png_infop info_ = nullptr;
};

}  // namespace

bool WritePng(const RenderedPage& page, const std::string& path) {
    std::unique_ptr<std::FILE, FileClose> file(std::fopen(path.c_str(), "wb"));
    if (!file) return false;
    PngWriter writer;
    if (writer.png() == nullptr || writer.info() == nullptr) return false;

    // Allocated before setjmp so that a jump back cannot skip its construction or destructor.
    std::vector<png_byte> row(3 * static_cast<std::size_t>(page.width()));
    // libpng reports errors by jumping back here, for instance when the width or height is zero.
    if (setjmp(png_jmpbuf(writer.png()))) return false;
    png_init_io(writer.png(), file.get());
    png_set_IHDR(writer.png(), writer.info(), static_cast<png_uint_32>(page.width()),
                 static_cast<png_uint_32>(page.height()), 8, PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(writer.png(), writer.info());
    for (int32_t y = 0; y < page.height(); ++y) {
        for (int32_t x = 0; x < page.width(); ++x) {
            const Rgb pixel = page.At(x, y);
            row[3 * x] = pixel.red;
            row[3 * x + 1] = pixel.green;
            row[3 * x + 2] = pixel.blue;
        }
        png_write_row(writer.png(), row.data());
    }
    png_write_end(writer.png(), writer.info());
    return true;
}

}  // namespace vellis::testing
