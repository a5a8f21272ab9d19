// Writing a freedesktop thumbnail file (the platform's part of `vellis
// thumbnail`): thumbnails are a Linux desktop's, and Windows builds write none.
#pragma once

#include <cstdint>
#include <string>

#include "tools/vellis/picture.h"

namespace vellis::cli {

// The largest SIZE taken: beyond the freedesktop sizes (128 to 1024), as far
// as a page's top makes sense scaled up.
constexpr int32_t kLargestThumbnailSize = 4096;

// Scales the picture to `size` pixels on its longer side and writes it to
// `output` as PNG, with Thumb::URI and Thumb::MTime of the input file.
// False with `error` saying why not.
bool WriteThumbnail(const DibRows& picture, int32_t size, const std::string& input_path, const std::string& output,
                    std::string& error);

}  // namespace vellis::cli
