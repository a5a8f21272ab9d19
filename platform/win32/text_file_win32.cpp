#include <cerrno>
#include <cstdio>

#include "base/unique_handle.h"
#include "platform/text_file.h"
#include "platform/whole_file.h"

namespace vellis::platform {
namespace {

// The C runtime's text mode applies the CR LF and Ctrl+Z rules itself.
class RuntimeTextFile final : public TextModeFile {
public:
    explicit RuntimeTextFile(std::FILE* file) : file_(file) {}
    std::FILE* stream() override { return file_.get(); }

private:
    UniqueHandle<std::FILE*, CallOnClose<std::fclose>> file_;
};

}  // namespace

Result<std::unique_ptr<TextModeFile>> OpenTextModeFile(const FilePath& path, intptr_t offset) {
    errno = 0;
    std::FILE* file = OpenFile(path, "r");
    if (!file) {
        return Failure{FailureReason::FileUnreadable, FileFailureDetail(path, SystemErrorText(errno ? errno : EIO))};
    }
    std::fseek(file, static_cast<long>(offset), SEEK_SET);
    return Result<std::unique_ptr<TextModeFile>>(std::make_unique<RuntimeTextFile>(file));
}

}  // namespace vellis::platform
