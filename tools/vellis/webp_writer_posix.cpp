#include <webp/encode.h>

#include <vector>

#include "base/unique_handle.h"
#include "tools/vellis/image_writers.h"

namespace vellis::cli {
namespace {

// Frees the picture's pixels with it.
using WebpPixels = UniqueHandle<WebPPicture*, CallOnClose<WebPPictureFree>>;

int WriteToStream(const uint8_t* data, size_t size, const WebPPicture* picture) {
    return std::fwrite(data, 1, size, static_cast<std::FILE*>(picture->custom_ptr)) == size;
}

// The encoder takes 0xAARRGGBB words.
void FillArgb(const DibRows& rows, WebPPicture& picture) {
    std::vector<uint8_t> scratch;
    for (int32_t y = 0; y < rows.height(); ++y) {
        const uint8_t* bgr = rows.Row(y, PixelOrder::Bgr, scratch);
        uint32_t* argb = picture.argb + static_cast<std::size_t>(y) * picture.argb_stride;
        for (int32_t x = 0; x < rows.width(); ++x, bgr += 3) {
            argb[x] = 0xFF000000u | static_cast<uint32_t>(bgr[2]) << 16 | static_cast<uint32_t>(bgr[1]) << 8 | bgr[0];
        }
    }
}

std::string EncoderError(WebPEncodingError code) {
    switch (code) {
        case VP8_ENC_ERROR_OUT_OF_MEMORY:
        case VP8_ENC_ERROR_BITSTREAM_OUT_OF_MEMORY: return "out of memory";
        case VP8_ENC_ERROR_BAD_DIMENSION: return "the picture is too large for WebP";
        case VP8_ENC_ERROR_BAD_WRITE: return {};  // the stream's own failure
        default: return "the WebP encoder failed (error " + std::to_string(static_cast<int>(code)) + ")";
    }
}

bool WriteWebp(const DibRows& rows, const ImageSettings& settings, OutputStream& output, std::string& error) {
    std::FILE* const stream = output.Open();
    if (stream == nullptr) return false;
    if (!FitsSideLimit(rows, WEBP_MAX_DIMENSION, "WebP", error)) return false;
    // Lossless unless a quality is asked for. Lossless at effort 1 of 9: on
    // the features example (800 x 2244) a quarter of the PNG's size in 0.3 s;
    // effort 0 is larger than the PNG, effort 3 a tenth smaller but slower.
    WebPConfig config;
    const bool lossless = !settings.quality;
    if (!WebPConfigInit(&config) ||
        !(lossless ? WebPConfigLosslessPreset(&config, 1)
                   : WebPConfigPreset(&config, WEBP_PRESET_TEXT, static_cast<float>(*settings.quality)))) {
        error = "the WebP encoder does not match its header";
        return false;
    }
    WebPPicture picture;
    if (!WebPPictureInit(&picture)) {
        error = "the WebP encoder does not match its header";
        return false;
    }
    picture.use_argb = 1;
    picture.width = rows.width();
    picture.height = rows.height();
    if (!WebPPictureAlloc(&picture)) {
        error = "out of memory";
        return false;
    }
    const WebpPixels pixels(&picture);
    FillArgb(rows, picture);
    picture.writer = WriteToStream;
    picture.custom_ptr = stream;
    if (WebPEncode(&config, &picture)) return true;
    error = EncoderError(picture.error_code);
    return false;
}

}  // namespace

ImageWriter WebpWriter() { return WriteWebp; }

}  // namespace vellis::cli
