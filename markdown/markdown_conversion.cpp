#include "markdown/markdown_conversion.h"

#include <climits>
#include <cstdio>
#include <cstring>

#include "markdown/discount_document.h"
#include "platform/text_file.h"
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

Result<MarkdownSource> ReadFromFile(const PictureSource& source, mkd_flag_t flags) {
    const auto file = platform::OpenTextModeFile(platform::SourceFilePath(source), source.offset_or_size);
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
