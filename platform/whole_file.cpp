/*
 * Reads files as bytes, whole or in part, and words the failures. Both path readers go through
 * OpenRegularFile, which refuses folders and special files before opening; ReadWholeFile then
 * hands the stream to ReadRestOfStream, which also serves streams opened elsewhere and leaves
 * closing them to the caller.
 */
#include "platform/whole_file.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "base/unique_handle.h"

namespace vellis::platform {
namespace {

using UniqueFile = UniqueHandle<std::FILE*, CallOnClose<std::fclose>>;

Failure Unreadable(const FilePath& path, int error_number) {
    return Failure{FailureReason::FileUnreadable, FileFailureDetail(path, SystemErrorText(error_number))};
}

// The file opened for reading bytes, or why it cannot be.
Result<UniqueFile> OpenRegularFile(const FilePath& path) {
    // An empty path is reported as a missing file without asking the system.
    if (path.empty()) return Unreadable(path, ENOENT);
    // Only regular files: opening a pipe or a device could wait or never end.
    FileType type = FileType::Other;
    if (const int error = FindFileType(path, type); error != 0) return Unreadable(path, error);
    if (type == FileType::Folder) return Unreadable(path, EISDIR);
    if (type != FileType::Regular) {
        return Failure{FailureReason::FileUnreadable, FileFailureDetail(path, "not a regular file")};
    }
    // Cleared so that an older error is not reported as the reason; EIO stands in when the open
    // sets none.
    errno = 0;
    UniqueFile file(OpenFile(path, "rb"));
    if (!file) return Unreadable(path, errno ? errno : EIO);
    return Result<UniqueFile>(std::move(file));
}

}  // namespace

std::string SystemErrorText(int error_number) { return std::strerror(error_number); }

std::string FileFailureDetail(const FilePath& path, const std::string& reason) {
    return "'" + NarrowName(path) + "': " + reason;
}

Result<std::string> ReadFileStart(const FilePath& path, intptr_t offset, std::size_t count) {
    Result<UniqueFile> file = OpenRegularFile(path);
    if (!file.ok()) return file.failure();
    // A zero or negative offset needs no seek, since a fresh stream stands at the start.
    if (offset > 0) std::fseek(file->get(), static_cast<long>(offset), SEEK_SET);
    std::string bytes(count, '\0');
    // Cuts the buffer to what was read, so a file shorter than count gives fewer bytes and no
    // padding.
    bytes.resize(std::fread(bytes.data(), 1, count, file->get()));
    if (std::ferror(file->get())) return Unreadable(path, errno ? errno : EIO);
    return bytes;
}

Result<std::string> ReadRestOfStream(std::FILE* stream, const FilePath& path, std::size_t limit) {
    std::string bytes;
    char chunk[64 * 1024];
    for (;;) {
        const std::size_t count = std::fread(chunk, 1, sizeof chunk, stream);
        // Compares with the room left, which cannot wrap because the bytes held never exceed
        // limit. With a limit of 100000, a first chunk of 65536 leaves 34464, so a second of 40000
        // is refused.
        if (count > limit - bytes.size()) {
            return Failure{FailureReason::FileUnreadable,
                           FileFailureDetail(path, "larger than the " + std::to_string(limit >> 20) +
                                                       " MiB a document may have")};
        }
        bytes.append(chunk, count);
        // A short read means the end or an error; ferror below tells them apart.
        if (count < sizeof chunk) break;
    }
    if (std::ferror(stream)) return Unreadable(path, errno ? errno : EIO);
    return bytes;
}

Result<std::string> ReadWholeFile(const FilePath& path, std::size_t limit) {
    Result<UniqueFile> opened = OpenRegularFile(path);
    if (!opened.ok()) return opened.failure();
    const UniqueFile file = std::move(*opened);
    return ReadRestOfStream(file.get(), path, limit);
}

}  // namespace vellis::platform
