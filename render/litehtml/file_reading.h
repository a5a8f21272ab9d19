// Reading a whole local file.
#pragma once

#include <cstddef>
#include <optional>
#include <string>

namespace vellis::native {

// The file's bytes; nothing when it cannot be opened or read, is not a
// regular file, or is larger than `limit`.
std::optional<std::string> ReadWholeFile(const std::string& path, std::size_t limit);

}  // namespace vellis::native
