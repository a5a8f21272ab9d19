// What GetPicture handed over, written to an image file chosen by the file's
// extension (.bmp, otherwise PNG), straight from the plug-in's blocks.
#pragma once

#include <cstdint>
#include <string>

#include "base/host_interface.h"
#include "tools/vellis/image_files.h"

namespace vellis::cli {

struct WrittenPicture {
    bool ok = false;
    int exit_code = 0;   // when not ok
    std::string error;   // when not ok
    int32_t width = 0;
    int32_t height = 0;
};

// Takes the two blocks and frees them.
WrittenPicture WriteReceivedPicture(LocalHandle header, LocalHandle pixels, const std::string& path,
                                    const PngOptions& png);

}  // namespace vellis::cli
