/*
 * Refuses every PNG request, returning false with a message that suggests a .bmp name: out.png
 * becomes out.bmp.
 */
#include "tools/vellis/image_files.h"

namespace vellis::cli {

bool WritePng(const std::string& path, const DibView&, const PngOptions&, std::string& error) {
    error = "this build writes BMP files only; name the output " + path.substr(0, path.find_last_of('.')) + ".bmp";
    return false;
}

}  // namespace vellis::cli
