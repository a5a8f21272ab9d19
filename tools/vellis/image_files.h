// Writing pictures to image files, row by row from the DIB as the plug-in
// handed it over.
#pragma once

#include <string>

#include "tools/vellis/picture.h"

namespace vellis::cli {

// 24-bit bottom-up BMP. A 24-bit bottom-up DIB is written as it is.
bool WriteBmp(const std::string& path, const DibView& picture, std::string& error);

// zlib's levels: 0 stores, 1 is fastest, 9 smallest.
constexpr int kDefaultPngCompression = 1;

struct PngOptions {
    int compression = kDefaultPngCompression;
    // Threads that compress parts of the picture at the same time.
    unsigned threads = 1;
};

// 8-bit RGB PNG; fails with an explanation where this build has no PNG support.
bool WritePng(const std::string& path, const DibView& picture, const PngOptions& options, std::string& error);

}  // namespace vellis::cli
