#include "markdown/markdown_conversion.h"

#include <algorithm>
#include <climits>
#include <cstdint>
#include <cstring>
#include <optional>
#include <string_view>

#include "markdown/discount_document.h"
#include "markdown/markdown_limits.h"
#include "markdown/utf16_text.h"
#include "platform/text_file.h"
#include "platform/whole_file.h"
#include "platform/worker_thread.h"
#include "render/document_loading.h"

namespace vellis {
namespace {

constexpr char kUtf8Mark[] = "\xEF\xBB\xBF";
constexpr std::size_t kUtf8MarkLength = 3;
constexpr char kPageStart[] = "<html><body>";
constexpr char kPageEnd[] = "</body></html>";

// The Markdown text as discount is to read it: the host's bytes, or a text
// of our own when it was read from a file, converted or cut down.
class MarkdownText {
public:
    explicit MarkdownText(std::string_view bytes) : text_(bytes) {}
    MarkdownText(std::string owned, bool utf8_mark) : owned_(std::move(owned)), uses_owned_(true), mark_(utf8_mark) {}

    std::string_view text() const { return uses_owned_ ? std::string_view(owned_).substr(offset_) : text_.substr(offset_); }
    void Replace(std::string owned) {
        owned_ = std::move(owned);
        uses_owned_ = true;
        offset_ = 0;
    }
    // Takes a UTF-8 mark off the start.
    void TakeUtf8Mark() {
        if (text().substr(0, kUtf8MarkLength) != std::string_view(kUtf8Mark, kUtf8MarkLength)) return;
        offset_ += kUtf8MarkLength;
        mark_ = true;
    }
    // Whether the page is to start with the UTF-8 mark.
    bool utf8_mark() const { return mark_; }

private:
    std::string_view text_;
    std::string owned_;
    bool uses_owned_ = false;
    std::size_t offset_ = 0;
    bool mark_ = false;
};

// UTF-16 text as discount takes it: UTF-8, marked as such for the engine.
Result<MarkdownText> FromUtf16(std::string_view bytes, const Utf16Layout& layout, bool text_mode) {
    std::string text = Utf16ToUtf8(bytes.substr(layout.mark_length), layout.order);
    if (text_mode) text = platform::ApplyTextModeRules(text);
    return MarkdownText(std::move(text), true);
}

// A UTF-16 file is read as bytes, and the text-mode rules apply to its
// characters: read in text mode, its CR LF and 0x1A bytes would be taken
// for line ends and the end of the text wherever they fall.
Result<MarkdownText> ReadUtf16File(const platform::FilePath& path, intptr_t offset, const Utf16Layout& layout) {
    Result<std::string> bytes = platform::ReadWholeFile(path, SIZE_MAX);
    if (!bytes.ok()) return bytes.failure();
    if (offset > 0) bytes->erase(0, std::min(bytes->size(), static_cast<std::size_t>(offset)));
    return FromUtf16(*bytes, layout, true);
}

Result<MarkdownText> ReadFromFile(const PictureSource& source) {
    const platform::FilePath path = platform::SourceFilePath(source);
    const Result<std::string> start = platform::ReadFileStart(path, source.offset_or_size, kUtf16SniffWindow);
    if (!start.ok()) return start.failure();
    if (const std::optional<Utf16Layout> utf16 = DetectUtf16(*start)) {
        return ReadUtf16File(path, source.offset_or_size, *utf16);
    }

    Result<std::string> text = platform::ReadTextModeFile(path, source.offset_or_size);
    if (!text.ok()) return text.failure();
    return MarkdownText(std::move(*text), false);
}

Result<MarkdownText> ReadFromMemory(const PictureSource& source) {
    if (source.offset_or_size < 0 || source.offset_or_size > INT_MAX) {
        return Failure{FailureReason::Internal,
                       "memory input of " + std::to_string(source.offset_or_size) + " bytes"};
    }
    const std::string_view bytes(source.name_or_data, static_cast<std::size_t>(source.offset_or_size));
    if (const std::optional<Utf16Layout> utf16 = DetectUtf16(bytes)) return FromUtf16(bytes, *utf16, false);
    return MarkdownText(bytes);
}

// Within the limits that discount needs; the stack it needs for the text.
Result<std::size_t> KeepWithinLimits(MarkdownText& markdown) {
    const MarkdownMeasure measure = MeasureMarkdown(markdown.text());
    if (measure.lines > kMaxMarkdownLines) {
        return Failure{FailureReason::PageTooLarge, "a Markdown text of " + std::to_string(measure.lines) +
                                                        " lines, more than " + std::to_string(kMaxMarkdownLines)};
    }
    // discount takes the text's length as an int.
    if (markdown.text().size() > INT_MAX) {
        return Failure{FailureReason::PageTooLarge, "a Markdown text of " + std::to_string(markdown.text().size()) +
                                                        " bytes, more than " + std::to_string(INT_MAX)};
    }
    if (measure.emphasis_run > kMaxEmphasisRun) {
        return Failure{FailureReason::PageTooLarge, "a run of " + std::to_string(measure.emphasis_run) +
                                                        " emphasis marks, more than " + std::to_string(kMaxEmphasisRun)};
    }
    // Neither change adds lines or longer runs.
    if (std::optional<std::string> cut = KeepMarkdownWithinNesting(markdown.text())) markdown.Replace(std::move(*cut));
    if (std::optional<std::string> cut = WithBlankLinesEmptied(markdown.text())) markdown.Replace(std::move(*cut));
    return DiscountStackBytes(measure);
}

// discount's fragment for the text, made on a thread whose stack is sized for
// the text; empty when discount makes no document.
Result<std::optional<std::string>> RunDiscount(std::string_view text, mkd_flag_t flags, std::size_t stack_bytes) {
    std::optional<std::string> fragment;
    bool out_of_memory = false;
    const bool ran = platform::RunWithStack(stack_bytes, [&]() noexcept {
        try {
            const DiscountDocument document(
                mkd_string(text.empty() ? "" : text.data(), static_cast<int>(text.size()), flags));
            if (!document || !mkd_compile(document.get(), flags)) return;
            char* html = nullptr;
            mkd_document(document.get(), &html);
            fragment.emplace(html != nullptr ? html : "");
        } catch (...) {
            out_of_memory = true;
        }
    });
    if (!ran) return Failure{FailureReason::OutOfMemory, "for the Markdown converter's thread"};
    if (out_of_memory) return Failure{FailureReason::OutOfMemory, "converting the Markdown text"};
    return fragment;
}

}  // namespace

Result<std::string> ConvertMarkdown(const PictureSource& source, uint32_t extensions) {
    Result<MarkdownText> markdown = source.IsFileInput() ? ReadFromFile(source) : ReadFromMemory(source);
    if (!markdown.ok()) return markdown.failure();
    markdown->TakeUtf8Mark();
    const Result<std::size_t> stack_bytes = KeepWithinLimits(*markdown);
    if (!stack_bytes.ok()) return stack_bytes.failure();
    Result<std::optional<std::string>> fragment = RunDiscount(markdown->text(), extensions, *stack_bytes);
    if (!fragment.ok()) return fragment.failure();
    if (!*fragment) return Failure{FailureReason::MalformedDocument, "the Markdown converter made no document"};

    std::string page;
    page.reserve(kUtf8MarkLength + sizeof kPageStart + (*fragment)->size() + sizeof kPageEnd);
    if (markdown->utf8_mark()) page += kUtf8Mark;
    page += kPageStart;
    page += **fragment;
    page += kPageEnd;
    return Result<std::string>(std::move(page));
}

Status LoadMarkdownDocument(const PictureSource& source, HtmlDocument& slot, const platform::FilePath* memory_base,
                            uint32_t extensions, const Deadline& deadline) {
    const Result<std::string> page = ConvertMarkdown(source, extensions);
    if (!page.ok()) return page.status();
    if (deadline.Passed()) return Status(FailureReason::TimedOut, "converting the Markdown text");
    if (page->size() >= UINT32_MAX) {
        return Status(FailureReason::PageTooLarge, "a page text of " + std::to_string(page->size()) + " bytes");
    }
    const platform::FilePath file = source.IsFileInput() ? platform::SourceFilePath(source) : platform::FilePath();
    return LoadHtmlFromMemory(slot, page->c_str(), static_cast<uint32_t>(page->size() + 1),
                              source.IsFileInput() ? &file : memory_base, deadline);
}

}  // namespace vellis
