// One writer per picture format, over the platform's encoders.
#pragma once

#include <cstdio>
#include <string>
#include <utility>

#include "tools/vellis/image_formats.h"
#include "tools/vellis/picture.h"

namespace vellis::cli {

// The stream a writer puts the picture's bytes in, opened when the writer
// first asks for it: the PNG writer starts its compression threads before,
// so that creating the file, and truncating one already there (about a
// millisecond on ext4), overlaps their work.
class OutputStream {
public:
    // `path` "-" is standard output.
    explicit OutputStream(std::string path) : path_(std::move(path)) {}
    ~OutputStream();
    OutputStream(const OutputStream&) = delete;
    OutputStream& operator=(const OutputStream&) = delete;

    // The stream, opened on the first call; null when it cannot be opened.
    std::FILE* Open();

    const std::string& path() const { return path_; }
    bool is_standard_output() const { return path_ == "-"; }
    std::FILE* stream() const { return stream_; }
    // The system's reason when opening failed, else 0.
    int open_error() const { return open_error_; }
    // Closes a file opened here (not standard output); false when that
    // fails, with errno saying why.
    bool Close();

private:
    std::string path_;
    std::FILE* stream_ = nullptr;
    int open_error_ = 0;
};

// Writes the whole picture to `output`. False with `error` saying what
// failed, or left empty when opening or writing the stream failed (errno
// then says why).
using ImageWriter = bool (*)(const DibRows& picture, const ImageSettings& settings, OutputStream& output,
                             std::string& error);

// Null where this build does not write the format.
ImageWriter WriterFor(ImageFormat format);

// 24-bit bottom-up BMP, on every platform.
bool WriteBmp(const DibRows& picture, const ImageSettings& settings, OutputStream& output, std::string& error);

// 8-bit RGB PNG and baseline JPEG: through libpng and libjpeg-turbo natively,
// through the Windows Imaging Component on Windows.
bool WritePng(const DibRows& picture, const ImageSettings& settings, OutputStream& output, std::string& error);
bool WriteJpeg(const DibRows& picture, const ImageSettings& settings, OutputStream& output, std::string& error);

// WebP through libwebp where the build has it; null elsewhere (Windows).
ImageWriter WebpWriter();

// True when neither side of the picture is longer than `largest_side`;
// otherwise false with `error` saying so for the format named.
bool FitsSideLimit(const DibRows& picture, int32_t largest_side, const char* format, std::string& error);

}  // namespace vellis::cli
