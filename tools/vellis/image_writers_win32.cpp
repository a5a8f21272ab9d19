#include "tools/vellis/image_writers.h"

namespace vellis::cli {

// No WebP: Windows has no WebP encoder of its own, and the build brings none.
ImageWriter WriterFor(ImageFormat format) {
    switch (format) {
        case ImageFormat::Png: return WritePng;
        case ImageFormat::Bmp: return WriteBmp;
        case ImageFormat::Jpeg: return WriteJpeg;
        case ImageFormat::Webp: return nullptr;
    }
    return nullptr;
}

bool BuildWrites(ImageFormat format) { return WriterFor(format) != nullptr; }

}  // namespace vellis::cli
