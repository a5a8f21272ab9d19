// Text-mode reading where the runtime has none: the bytes from the offset on,
// with the text-mode rules applied to them.
#include <algorithm>
#include <limits>
#include <string>

#include "platform/text_file.h"
#include "platform/whole_file.h"

namespace vellis::platform {

Result<std::string> ReadTextModeFile(const FilePath& path, intptr_t offset) {
    Result<std::string> raw = ReadWholeFile(path, std::numeric_limits<std::size_t>::max());
    if (!raw.ok()) return raw.failure();
    if (offset > 0) raw->erase(0, std::min(raw->size(), static_cast<std::size_t>(offset)));
    return ApplyTextModeRules(*raw);
}

}  // namespace vellis::platform
