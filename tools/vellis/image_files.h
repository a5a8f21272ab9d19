// Writing pictures to image files.
#pragma once

#include <string>

#include "tools/vellis/picture.h"

namespace vellis::cli {

// 24-bit bottom-up BMP.
bool WriteBmp(const std::string& path, const RgbPicture& picture, std::string& error);

// 8-bit RGB PNG; fails with an explanation where this build has no PNG support.
bool WritePng(const std::string& path, const RgbPicture& picture, std::string& error);

}  // namespace vellis::cli
