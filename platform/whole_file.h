// Reading a whole file into memory, with the system's reason when it fails.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>

#include "base/failure.h"
#include "platform/file_path.h"

namespace vellis::platform {

// The file's bytes. Fails as FileUnreadable, the detail naming the file and
// the system's reason ("'x.md': No such file or directory"), when the file
// cannot be opened or read, is a folder, or holds more than `limit` bytes.
Result<std::string> ReadWholeFile(const FilePath& path, std::size_t limit);

// The bytes of an open stream from where it stands to its end; fails as
// ReadWholeFile does, naming the stream's file `path`.
Result<std::string> ReadRestOfStream(std::FILE* stream, const FilePath& path, std::size_t limit);

// Up to `count` bytes of the file from `offset` on (from the start when the
// offset is negative); fails as ReadWholeFile does.
Result<std::string> ReadFileStart(const FilePath& path, intptr_t offset, std::size_t count);

// The detail of a failure about a file: the quoted name and the reason.
std::string FileFailureDetail(const FilePath& path, const std::string& reason);

// The runtime's text for an errno value.
std::string SystemErrorText(int error_number);

}  // namespace vellis::platform
