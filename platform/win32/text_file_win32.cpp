#include <cerrno>
#include <cstdint>
#include <cstdio>

#include "base/unique_handle.h"
#include "platform/text_file.h"
#include "platform/whole_file.h"

namespace vellis::platform {

// The C runtime's text mode applies the CR LF and Ctrl+Z rules itself.
Result<std::string> ReadTextModeFile(const FilePath& path, intptr_t offset) {
    errno = 0;
    const UniqueHandle<std::FILE*, CallOnClose<std::fclose>> file(OpenFile(path, "r"));
    if (!file) {
        return Failure{FailureReason::FileUnreadable, FileFailureDetail(path, SystemErrorText(errno ? errno : EIO))};
    }
    std::fseek(file.get(), static_cast<long>(offset), SEEK_SET);
    return ReadRestOfStream(file.get(), path, SIZE_MAX);
}

}  // namespace vellis::platform
