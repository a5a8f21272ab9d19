#include "platform/whole_file.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "base/unique_handle.h"

namespace vellis::platform {
namespace {

using UniqueFile = UniqueHandle<std::FILE*, CallOnClose<std::fclose>>;

}  // namespace

std::string SystemErrorText(int error_number) { return std::strerror(error_number); }

std::string UnreadableFileDetail(const FilePath& path, const std::string& reason) {
    return "'" + NarrowName(path) + "': " + reason;
}

Result<std::string> ReadWholeFile(const FilePath& path, std::size_t limit) {
    const auto unreadable = [&](int error_number) {
        return Failure{FailureReason::FileUnreadable, UnreadableFileDetail(path, SystemErrorText(error_number))};
    };
    if (path.empty()) return unreadable(ENOENT);
    // Only regular files: opening a pipe or a device could wait or never end.
    FileType type = FileType::Other;
    if (const int error = FindFileType(path, type); error != 0) return unreadable(error);
    if (type == FileType::Folder) return unreadable(EISDIR);
    if (type != FileType::Regular) {
        return Failure{FailureReason::FileUnreadable, UnreadableFileDetail(path, "not a regular file")};
    }
    errno = 0;
    const UniqueFile file(OpenFile(path, "rb"));
    if (!file) return unreadable(errno ? errno : EIO);

    std::string bytes;
    char chunk[64 * 1024];
    for (;;) {
        const std::size_t count = std::fread(chunk, 1, sizeof chunk, file.get());
        if (count > limit - bytes.size()) {
            return Failure{FailureReason::FileUnreadable,
                           UnreadableFileDetail(path, "larger than the " + std::to_string(limit >> 20) +
                                                          " MiB a document may have")};
        }
        bytes.append(chunk, count);
        if (count < sizeof chunk) break;
    }
    if (std::ferror(file.get())) return unreadable(errno ? errno : EIO);
    return bytes;
}

}  // namespace vellis::platform
