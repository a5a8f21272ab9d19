// Reading a file in the runtime's text mode: each CR LF pair reads as one LF,
// and the first byte 0x1A ends the text.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "base/failure.h"
#include "platform/file_path.h"

namespace vellis::platform {

// The file's text from `offset` bytes on, read in text mode; a seek that
// fails (a negative offset) reads from the start. Fails as ReadWholeFile
// does, with the system's reason, when the file cannot be opened or read.
Result<std::string> ReadTextModeFile(const FilePath& path, intptr_t offset);

// The text-mode rules applied to text read as bytes: each CR LF becomes LF,
// and the first 0x1A ends the text.
std::string ApplyTextModeRules(std::string_view raw);

}  // namespace vellis::platform
