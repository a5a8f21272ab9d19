#include "markdown/markdown_conversion.h"

#include <algorithm>
#include <climits>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <optional>
#include <string_view>

#include "markdown/discount_document.h"
#include "markdown/utf16_text.h"
#include "platform/text_file.h"
#include "platform/whole_file.h"
#include "render/document_loading.h"

namespace vellis {
namespace {

constexpr char kUtf8Mark[] = "\xEF\xBB\xBF";
constexpr std::size_t kUtf8MarkLength = 3;
constexpr char kPageStart[] = "<html><body>";
constexpr char kPageEnd[] = "</body></html>";

// Reads past a UTF-8 mark at the stream's position, or leaves the position.
bool SkipUtf8Mark(std::FILE* stream) {
    const long start = std::ftell(stream);
    char head[kUtf8MarkLength];
    if (std::fread(head, 1, kUtf8MarkLength, stream) == kUtf8MarkLength &&
        std::memcmp(head, kUtf8Mark, kUtf8MarkLength) == 0) {
        return true;
    }
    std::clearerr(stream);
    std::fseek(stream, start, SEEK_SET);
    return false;
}

struct MarkdownSource {
    DiscountDocument document;
    bool had_utf8_mark = false;
};

// UTF-16 text as discount takes it: UTF-8, marked as such for the engine.
Result<MarkdownSource> FromUtf16(std::string_view bytes, const Utf16Layout& layout, bool text_mode,
                                 mkd_flag_t flags) {
    std::string text = Utf16ToUtf8(bytes.substr(layout.mark_length), layout.order);
    if (text_mode) text = platform::ApplyTextModeRules(text);
    if (text.size() > INT_MAX) {
        return Failure{FailureReason::PageTooLarge, "a Markdown text of " + std::to_string(text.size()) + " bytes"};
    }
    MarkdownSource markdown;
    markdown.had_utf8_mark = true;
    markdown.document.reset(mkd_string(text.c_str(), static_cast<int>(text.size()), flags));
    return Result<MarkdownSource>(std::move(markdown));
}

// A UTF-16 file is read as bytes, and the text-mode rules apply to its
// characters: read in text mode, its CR LF and 0x1A bytes would be taken
// for line ends and the end of the text wherever they fall.
Result<MarkdownSource> ReadUtf16File(const platform::FilePath& path, intptr_t offset, const Utf16Layout& layout,
                                     mkd_flag_t flags) {
    Result<std::string> bytes = platform::ReadWholeFile(path, SIZE_MAX);
    if (!bytes.ok()) return bytes.failure();
    if (offset > 0) bytes->erase(0, std::min(bytes->size(), static_cast<std::size_t>(offset)));
    return FromUtf16(*bytes, layout, true, flags);
}

Result<MarkdownSource> ReadFromFile(const PictureSource& source, mkd_flag_t flags) {
    const platform::FilePath path = platform::SourceFilePath(source);
    const Result<std::string> start = platform::ReadFileStart(path, source.offset_or_size, kUtf16SniffWindow);
    if (!start.ok()) return start.failure();
    if (const std::optional<Utf16Layout> utf16 = DetectUtf16(*start)) {
        return ReadUtf16File(path, source.offset_or_size, *utf16, flags);
    }

    const auto file = platform::OpenTextModeFile(path, source.offset_or_size);
    if (!file.ok()) return file.failure();
    MarkdownSource markdown;
    markdown.had_utf8_mark = SkipUtf8Mark((*file)->stream());
    markdown.document.reset(mkd_in((*file)->stream(), flags));
    return Result<MarkdownSource>(std::move(markdown));
}

Result<MarkdownSource> ReadFromMemory(const PictureSource& source, mkd_flag_t flags) {
    if (source.offset_or_size < 0 || source.offset_or_size > INT_MAX) {
        return Failure{FailureReason::Internal,
                       "memory input of " + std::to_string(source.offset_or_size) + " bytes"};
    }
    const char* bytes = source.name_or_data;
    std::size_t size = static_cast<std::size_t>(source.offset_or_size);
    if (const std::optional<Utf16Layout> utf16 = DetectUtf16(std::string_view(bytes, size))) {
        return FromUtf16(std::string_view(bytes, size), *utf16, false, flags);
    }
    MarkdownSource markdown;
    if (size >= kUtf8MarkLength && std::memcmp(bytes, kUtf8Mark, kUtf8MarkLength) == 0) {
        markdown.had_utf8_mark = true;
        bytes += kUtf8MarkLength;
        size -= kUtf8MarkLength;
    }
    markdown.document.reset(mkd_string(size == 0 ? "" : bytes, static_cast<int>(size), flags));
    return Result<MarkdownSource>(std::move(markdown));
}

}  // namespace

Result<std::string> ConvertMarkdown(const PictureSource& source, uint32_t extensions) {
    const mkd_flag_t flags = extensions;
    Result<MarkdownSource> markdown = source.IsFileInput() ? ReadFromFile(source, flags) : ReadFromMemory(source, flags);
    if (!markdown.ok()) return markdown.failure();
    if (!markdown->document || !mkd_compile(markdown->document.get(), flags)) {
        return Failure{FailureReason::MalformedDocument, "the Markdown converter made no document"};
    }

    char* fragment = nullptr;
    mkd_document(markdown->document.get(), &fragment);
    const std::size_t length = fragment ? std::strlen(fragment) : 0;
    std::string page;
    page.reserve(kUtf8MarkLength + sizeof kPageStart + length + sizeof kPageEnd);
    if (markdown->had_utf8_mark) page += kUtf8Mark;
    page += kPageStart;
    page.append(fragment ? fragment : "", length);
    page += kPageEnd;
    return Result<std::string>(std::move(page));
}

Status LoadMarkdownDocument(const PictureSource& source, HtmlDocument& slot, const platform::FilePath* memory_base,
                            uint32_t extensions) {
    const Result<std::string> page = ConvertMarkdown(source, extensions);
    if (!page.ok()) return page.status();
    if (page->size() >= UINT32_MAX) {
        return Status(FailureReason::PageTooLarge, "a page text of " + std::to_string(page->size()) + " bytes");
    }
    const platform::FilePath file = source.IsFileInput() ? platform::SourceFilePath(source) : platform::FilePath();
    return LoadHtmlFromMemory(slot, page->c_str(), static_cast<uint32_t>(page->size() + 1),
                              source.IsFileInput() ? &file : memory_base);
}

}  // namespace vellis
