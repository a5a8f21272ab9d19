#include <cstdio>

#include "platform/text_file.h"

namespace vellis::platform {
namespace {

// The C runtime's text mode applies the CR LF and Ctrl+Z rules itself.
class RuntimeTextFile final : public TextModeFile {
public:
    explicit RuntimeTextFile(std::FILE* file) : file_(file) {}
    ~RuntimeTextFile() override { std::fclose(file_); }
    std::FILE* stream() override { return file_; }

private:
    std::FILE* file_;
};

}  // namespace

std::unique_ptr<TextModeFile> OpenTextModeFile(const char* path, intptr_t offset) {
    std::FILE* file = std::fopen(path, "r");
    if (!file) return nullptr;
    std::fseek(file, static_cast<long>(offset), SEEK_SET);
    return std::make_unique<RuntimeTextFile>(file);
}

}  // namespace vellis::platform
