// Names on POSIX systems are bytes, by convention UTF-8: a wide name opens
// as its UTF-8 form.
#include <sys/stat.h>

#include <cerrno>

#include "base/unicode_text.h"
#include "platform/file_path.h"

namespace vellis::platform {

std::string NarrowName(const FilePath& path) {
    return path.is_wide() ? Utf8FromUtf16(path.wide()) : path.narrow();
}

std::u16string WideName(const FilePath& path) {
    return path.is_wide() ? path.wide() : Utf16FromUtf8(path.narrow());
}

std::FILE* OpenFile(const FilePath& path, const char* mode) { return std::fopen(NarrowName(path).c_str(), mode); }

int FindFileType(const FilePath& path, FileType& type) {
    struct stat status {};
    if (stat(NarrowName(path).c_str(), &status) != 0) return errno;
    type = S_ISDIR(status.st_mode) ? FileType::Folder : S_ISREG(status.st_mode) ? FileType::Regular : FileType::Other;
    return 0;
}

}  // namespace vellis::platform
