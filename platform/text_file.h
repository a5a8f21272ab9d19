// Opening a file for reading in the runtime's text mode: each CR LF pair reads
// as one LF, and the first byte 0x1A ends the text.
#pragma once

#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <string_view>

#include "base/failure.h"
#include "platform/file_path.h"

namespace vellis::platform {

class TextModeFile {
public:
    virtual ~TextModeFile() = default;
    virtual std::FILE* stream() = 0;
};

// Opens the file and seeks to `offset` bytes from its start; a seek that fails
// (a negative offset) leaves the reading at the start. Fails as
// FileUnreadable, with the system's reason, when the file cannot be opened.
Result<std::unique_ptr<TextModeFile>> OpenTextModeFile(const FilePath& path, intptr_t offset);

// The text-mode rules applied to text read as bytes: each CR LF becomes LF,
// and the first 0x1A ends the text.
std::string ApplyTextModeRules(std::string_view raw);

}  // namespace vellis::platform
