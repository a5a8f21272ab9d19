/*
 * Picks the writer function for a format, with null meaning that the build cannot write it, and
 * holds the size check for writers with a limit.
 */
#include "tools/vellis/image_writers.h"

namespace vellis::cli {

ImageWriter WriterFor(ImageFormat format) {
    switch (format) {
        case ImageFormat::Png: return WritePng;
        case ImageFormat::Bmp: return WriteBmp;
        case ImageFormat::Jpeg: return WriteJpeg;
        case ImageFormat::Webp: return WebpWriter();
    }
    return nullptr;
}

bool BuildWrites(ImageFormat format) { return WriterFor(format) != nullptr; }

// The limit itself is allowed: with 65500 a side of 65500 passes, while 65501 x 10 is refused with
// both sides in the message.
bool FitsSideLimit(const DibRows& picture, int32_t largest_side, const char* format, std::string& error) {
    if (picture.width() <= largest_side && picture.height() <= largest_side) return true;
    error = std::string("a ") + format + " picture is at most " + std::to_string(largest_side) +
            " pixels on a side; this one is " + std::to_string(picture.width()) + " x " +
            std::to_string(picture.height());
    return false;
}

}  // namespace vellis::cli
