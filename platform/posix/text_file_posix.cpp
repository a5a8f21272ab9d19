// Text-mode reading where the runtime has none: the bytes from the offset on,
// each CR LF read as LF, the first 0x1A ending the text, offered as a stream
// over memory.
#include <algorithm>
#include <cstdio>
#include <limits>
#include <string>

#include "platform/text_file.h"
#include "platform/whole_file.h"

namespace vellis::platform {
namespace {

class MemoryTextFile final : public TextModeFile {
public:
    explicit MemoryTextFile(std::string text) : text_(std::move(text)) {
        stream_ = fmemopen(text_.data(), text_.size(), "r");
    }
    ~MemoryTextFile() override {
        if (stream_) std::fclose(stream_);
    }
    bool ok() const { return stream_ != nullptr; }
    std::FILE* stream() override { return stream_; }

private:
    std::string text_;
    std::FILE* stream_ = nullptr;
};

}  // namespace

Result<std::unique_ptr<TextModeFile>> OpenTextModeFile(const FilePath& path, intptr_t offset) {
    Result<std::string> raw = ReadWholeFile(path, std::numeric_limits<std::size_t>::max());
    if (!raw.ok()) return raw.failure();
    if (offset > 0) raw->erase(0, std::min(raw->size(), static_cast<std::size_t>(offset)));
    auto file = std::make_unique<MemoryTextFile>(ApplyTextModeRules(*raw));
    if (!file->ok()) return Failure{FailureReason::OutOfMemory, "for the text of " + NarrowName(path)};
    return Result<std::unique_ptr<TextModeFile>>(std::move(file));
}

}  // namespace vellis::platform
