/*
 * Refuses every thumbnail request on Windows: it fills the error text and returns false.
 */
#include "tools/vellis/thumbnail_file.h"

namespace vellis::cli {

bool WriteThumbnail(const DibRows&, int32_t, const std::string&, const std::string&, std::string& error) {
    error = "thumbnails are written for Linux desktops only; use render on Windows";
    return false;
}

}  // namespace vellis::cli
