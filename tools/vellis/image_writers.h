// One writer per picture format, over the platform's encoders.
#pragma once

#include <cstdio>
#include <string>

#include "tools/vellis/image_formats.h"
#include "tools/vellis/picture.h"

namespace vellis::cli {

// Writes the whole picture to an open stream. False with `error` saying what
// failed, or left empty when writing to the stream failed (errno then says
// why).
using ImageWriter = bool (*)(const DibRows& picture, const ImageSettings& settings, std::FILE* stream,
                             std::string& error);

// Null where this build does not write the format.
ImageWriter WriterFor(ImageFormat format);

// 24-bit bottom-up BMP, on every platform.
bool WriteBmp(const DibRows& picture, const ImageSettings& settings, std::FILE* stream, std::string& error);

// 8-bit RGB PNG and baseline JPEG: through libpng and libjpeg-turbo natively,
// through the Windows Imaging Component on Windows.
bool WritePng(const DibRows& picture, const ImageSettings& settings, std::FILE* stream, std::string& error);
bool WriteJpeg(const DibRows& picture, const ImageSettings& settings, std::FILE* stream, std::string& error);

// WebP through libwebp where the build has it; null elsewhere (Windows).
ImageWriter WebpWriter();

// True when neither side of the picture is longer than `largest_side`;
// otherwise false with `error` saying so for the format named.
bool FitsSideLimit(const DibRows& picture, int32_t largest_side, const char* format, std::string& error);

}  // namespace vellis::cli
