// The picture formats that the command writes, by name and by extension.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace vellis::cli {

enum class ImageFormat { Png, Bmp, Jpeg, Webp };

// How a picture is written: its format, and for JPEG and WebP a quality of 1
// to 100 (JPEG 90 without one; WebP is lossless without one).
struct ImageSettings {
    ImageFormat format = ImageFormat::Png;
    std::optional<int> quality;
    // PNG: zlib's level (0 stores, 1 is the fastest, 9 the smallest), and the
    // threads that compress parts of the picture at the same time.
    int png_compression = 1;
    unsigned threads = 1;
};

constexpr int kDefaultJpegQuality = 90;

// "png", "bmp", "jpeg" or "jpg", "webp", in any letter case.
std::optional<ImageFormat> FormatNamed(std::string_view name);

// The format of a file name's extension; empty for another extension or none.
std::optional<ImageFormat> FormatOfFileName(std::string_view path);

const char* FormatName(ImageFormat format);     // "png", "jpeg", ...
const char* FormatExtension(ImageFormat format);  // ".png", ".jpg", ...
bool FormatTakesQuality(ImageFormat format);

// Whether this build writes the format (see image_writers.h).
bool BuildWrites(ImageFormat format);

// The formats that this build writes, as the user names them:
// "png, bmp, jpeg (.jpg, .jpeg), webp".
std::string FormatsWritten();

}  // namespace vellis::cli
