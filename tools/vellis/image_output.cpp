/*
 * Writes a picture through the writer for its format and turns failures into one message. The
 * writer opens the OutputStream itself, so WriteImage looks at the stream afterwards to tell a
 * failed open from a failed write. Standard output is flushed but never closed here.
 */
#include <cerrno>
#include <cstdio>

#include "platform/whole_file.h"
#include "tools/vellis/image_files.h"
#include "tools/vellis/image_writers.h"
#include "tools/vellis/standard_streams.h"

namespace vellis::cli {
namespace {

// The writer's words, or the system's for a failed write of the stream.
std::string WriteFailure(const std::string& writer_error, int error_number) {
    // An errno of 0 would read as success in a failure message, so EIO stands in for it.
    return writer_error.empty() ? platform::SystemErrorText(error_number ? error_number : EIO) : writer_error;
}

}  // namespace

OutputStream::~OutputStream() { Close(); }

std::FILE* OutputStream::Open() {
    // A failed open is remembered and not tried again, so the first reason is kept.
    if (stream_ != nullptr || open_error_ != 0) return stream_;
    if (is_standard_output()) return stream_ = BinaryStandardOutput();
    errno = 0;
    stream_ = std::fopen(path_.c_str(), "wb");
    if (stream_ == nullptr) open_error_ = errno ? errno : EIO;
    return stream_;
}

bool OutputStream::Close() {
    if (stream_ == nullptr || is_standard_output()) return true;
    std::FILE* const stream = stream_;
    // Cleared before closing, so that the destructor's call after an explicit Close does not close
    // the stream twice.
    stream_ = nullptr;
    return std::fclose(stream) == 0;
}

bool WriteImage(const DibRows& picture, const ImageSettings& settings, const std::string& path, std::string& error) {
    const ImageWriter writer = WriterFor(settings.format);
    if (writer == nullptr) {
        error = std::string("this build does not write ") + FormatName(settings.format) + " pictures";
        return false;
    }
    std::string writer_error;
    OutputStream output(path);
    errno = 0;
    bool written = writer(picture, settings, output, writer_error);
    int error_number = errno;
    if (output.open_error() != 0) {
        error = "cannot create " + path + ": " + platform::SystemErrorText(output.open_error());
        return false;
    }
    if (output.is_standard_output()) {
        // Buffered bytes may fail only when they are flushed, so the writer's success alone does
        // not settle it.
        if (!written || (output.stream() != nullptr && std::fflush(output.stream()) != 0)) {
            error = "cannot write the picture to standard output: " + WriteFailure(writer_error, errno);
            return false;
        }
        return true;
    }
    // Noted before Close, which sets the stream to null.
    const bool created = output.stream() != nullptr;
    // Closing can also fail on buffered bytes. When the writer had already failed, its earlier
    // error number is kept.
    if (!output.Close() && written) {
        written = false;
        error_number = errno;
    }
    if (!written) {
        // A file that was never opened here is left alone.
        if (created) std::remove(path.c_str());
        error = "cannot write " + path + ": " + WriteFailure(writer_error, error_number);
    }
    return written;
}

}  // namespace vellis::cli
