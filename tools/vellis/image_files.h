// Writing a picture to an image file, or to standard output, in one of the
// formats of image_formats.h.
#pragma once

#include <string>

#include "tools/vellis/image_formats.h"
#include "tools/vellis/picture.h"

namespace vellis::cli {

// Writes the picture to `path`, or to standard output when `path` is "-", as
// `settings` say. A file that could not be written whole is removed. False
// with `error` set, naming the file and the system's reason ("cannot create
// out/x.png: No such file or directory").
bool WriteImage(const DibRows& picture, const ImageSettings& settings, const std::string& path, std::string& error);

}  // namespace vellis::cli
