#include <csetjmp>
#include <cstdio>
#include <vector>

// jpeglib.h needs FILE and size_t declared before it.
#include <jpeglib.h>

#include "tools/vellis/image_writers.h"

namespace vellis::cli {
namespace {

// The largest side libjpeg writes.
constexpr int32_t kLargestJpegSide = 65500;

// libjpeg's default error handler ends the process; this one jumps back to
// the writer with the library's message.
struct JpegErrors {
    jpeg_error_mgr manager;
    std::jmp_buf return_to;
    char message[JMSG_LENGTH_MAX];
};

void JumpBack(j_common_ptr info) {
    auto* errors = reinterpret_cast<JpegErrors*>(info->err);
    (*info->err->format_message)(info, errors->message);
    std::longjmp(errors->return_to, 1);
}

// Holds no C++ objects with destructors between setjmp and the library
// calls that may jump; the caller owns the compressor and the row buffer.
bool Compress(jpeg_compress_struct& jpeg, JpegErrors& errors, const DibRows& picture, int quality,
              std::FILE* stream, std::vector<uint8_t>& scratch) {
    if (setjmp(errors.return_to)) return false;
    jpeg_create_compress(&jpeg);
    jpeg_stdio_dest(&jpeg, stream);
    jpeg.image_width = static_cast<JDIMENSION>(picture.width());
    jpeg.image_height = static_cast<JDIMENSION>(picture.height());
    jpeg.input_components = 3;
    // The rows go in as the picture holds them, blue first.
    jpeg.in_color_space = JCS_EXT_BGR;
    jpeg_set_defaults(&jpeg);
    jpeg_set_quality(&jpeg, quality, TRUE);
    jpeg_start_compress(&jpeg, TRUE);
    while (jpeg.next_scanline < jpeg.image_height) {
        JSAMPROW row = const_cast<JSAMPROW>(
            picture.Row(static_cast<int32_t>(jpeg.next_scanline), PixelOrder::Bgr, scratch));
        jpeg_write_scanlines(&jpeg, &row, 1);
    }
    jpeg_finish_compress(&jpeg);
    return true;
}

}  // namespace

bool WriteJpeg(const DibRows& picture, const ImageSettings& settings, OutputStream& output, std::string& error) {
    std::FILE* const stream = output.Open();
    if (stream == nullptr) return false;
    if (!FitsSideLimit(picture, kLargestJpegSide, "JPEG", error)) return false;
    jpeg_compress_struct jpeg{};
    JpegErrors errors{};
    jpeg.err = jpeg_std_error(&errors.manager);
    errors.manager.error_exit = JumpBack;
    std::vector<uint8_t> scratch;
    const bool written =
        Compress(jpeg, errors, picture, settings.quality.value_or(kDefaultJpegQuality), stream, scratch);
    jpeg_destroy_compress(&jpeg);
    // A failed write of the stream leaves errno to say why; other failures
    // are the library's.
    if (!written && !std::ferror(stream)) error = errors.message;
    return written;
}

}  // namespace vellis::cli
