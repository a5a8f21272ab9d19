// Reading a whole file into memory, with the system's reason when it fails.
#pragma once

#include <cstddef>
#include <string>

#include "base/failure.h"
#include "platform/file_path.h"

namespace vellis::platform {

// The file's bytes. Fails as FileUnreadable, the detail naming the file and
// the system's reason ("'x.md': No such file or directory"), when the file
// cannot be opened or read, is a folder, or holds more than `limit` bytes.
Result<std::string> ReadWholeFile(const FilePath& path, std::size_t limit);

// The detail of a FileUnreadable failure: the quoted name and the reason.
std::string UnreadableFileDetail(const FilePath& path, const std::string& reason);

// The runtime's text for an errno value.
std::string SystemErrorText(int error_number);

}  // namespace vellis::platform
