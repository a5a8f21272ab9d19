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
    return writer_error.empty() ? platform::SystemErrorText(error_number ? error_number : EIO) : writer_error;
}

}  // namespace

bool WriteImage(const DibRows& picture, const ImageSettings& settings, const std::string& path, std::string& error) {
    const ImageWriter writer = WriterFor(settings.format);
    if (writer == nullptr) {
        error = std::string("this build does not write ") + FormatName(settings.format) + " pictures";
        return false;
    }
    std::string writer_error;
    if (path == "-") {
        std::FILE* stream = BinaryStandardOutput();
        errno = 0;
        if (!writer(picture, settings, stream, writer_error) || std::fflush(stream) != 0) {
            error = "cannot write the picture to standard output: " + WriteFailure(writer_error, errno);
            return false;
        }
        return true;
    }

    errno = 0;
    std::FILE* stream = std::fopen(path.c_str(), "wb");
    if (stream == nullptr) {
        error = "cannot create " + path + ": " + platform::SystemErrorText(errno ? errno : EIO);
        return false;
    }
    errno = 0;
    bool written = writer(picture, settings, stream, writer_error);
    int error_number = errno;
    if (std::fclose(stream) != 0 && written) {
        written = false;
        error_number = errno;
    }
    if (!written) {
        std::remove(path.c_str());
        error = "cannot write " + path + ": " + WriteFailure(writer_error, error_number);
    }
    return written;
}

}  // namespace vellis::cli
