#include "markdown/markdown_limits.h"

#include <algorithm>

namespace vellis {
namespace {

constexpr std::size_t kTabStop = 4;
constexpr std::size_t kColumnsALevel = 2;  // discount nests list items indented by two
constexpr std::size_t kBaseStackBytes = std::size_t{1} << 20;
constexpr std::size_t kStackBytesALine = 32;
constexpr std::size_t kStackBytesAMark = 128;

bool IsBlank(char c) { return c == ' ' || c == '\t'; }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// Where a quote or list marker starting at `at` ends, or `at` for none: ">",
// a bullet ("*", "+", "-") or an ordinal ("12." or "12)") followed by a blank.
std::size_t MarkerEnd(std::string_view line, std::size_t at) {
    if (at >= line.size()) return at;
    const char c = line[at];
    if (c == '>') return at + 1;
    if ((c == '*' || c == '+' || c == '-') && at + 1 < line.size() && IsBlank(line[at + 1])) return at + 1;
    std::size_t digits = at;
    while (digits < line.size() && digits - at < 9 && IsDigit(line[digits])) ++digits;
    if (digits > at && digits + 1 < line.size() && (line[digits] == '.' || line[digits] == ')') &&
        IsBlank(line[digits + 1])) {
        return digits + 1;
    }
    return at;
}

// The line cut down to the limits, or empty when it is within them.
std::optional<std::string> CutLine(std::string_view line) {
    std::size_t at = 0;
    std::size_t columns = 0;  // of the indentation before the first marker
    while (at < line.size() && IsBlank(line[at])) {
        columns = line[at] == '\t' ? (columns / kTabStop + 1) * kTabStop : columns + 1;
        ++at;
    }
    const std::size_t indentation_end = at;
    std::size_t markers = 0;
    std::size_t kept_end = 0;  // after the last marker kept
    for (;;) {
        const std::size_t end = MarkerEnd(line, at);
        if (end == at) break;
        if (++markers == kMaxMarkdownNesting) kept_end = end;
        at = end;
        while (at < line.size() && IsBlank(line[at])) ++at;
    }
    const std::size_t most_columns = kMaxMarkdownNesting * kColumnsALevel;
    if (markers <= kMaxMarkdownNesting && columns <= most_columns) return std::nullopt;

    std::string cut;
    if (columns > most_columns) {
        cut.assign(most_columns, ' ');
    } else {
        cut.assign(line.substr(0, indentation_end));
    }
    if (markers > kMaxMarkdownNesting) {
        cut.append(line.substr(indentation_end, kept_end - indentation_end));
        cut += ' ';
        cut.append(line.substr(at));
    } else {
        cut.append(line.substr(indentation_end));
    }
    return cut;
}

}  // namespace

std::optional<std::string> KeepMarkdownWithinNesting(std::string_view text) {
    std::string out;
    bool changed = false;
    std::size_t copied = 0;  // of the text, into `out`
    for (std::size_t start = 0; start < text.size();) {
        const std::size_t newline = text.find('\n', start);
        const std::size_t end = newline == std::string_view::npos ? text.size() : newline;
        if (std::optional<std::string> cut = CutLine(text.substr(start, end - start))) {
            if (!changed) out.reserve(text.size());
            changed = true;
            out.append(text.substr(copied, start - copied));
            out += *cut;
            copied = end;
        }
        start = end + 1;
    }
    if (!changed) return std::nullopt;
    out.append(text.substr(copied));
    return out;
}

std::optional<std::string> WithBlankLinesEmptied(std::string_view text) {
    // discount reads its input a signed char at a time: a byte 0xFF is its
    // end of input, and what follows is never read.
    const std::size_t read = std::min(text.find('\xff'), text.size());
    // discount drops control characters other than tabs from its lines.
    const auto blank_to_discount = [](char c) {
        return c == ' ' || c == '\t' || static_cast<unsigned char>(c) < ' ' || c == '\x7f';
    };
    std::string out;
    bool changed = read < text.size();
    std::size_t copied = 0;
    for (std::size_t start = 0; start < read;) {
        const std::size_t feed = std::min(text.find('\n', start), read);
        const std::string_view line = text.substr(start, feed - start);
        // The quote markers stay: within its quote the line is blank.
        std::size_t content = 0;
        for (std::size_t i = 0; i < line.size(); ++i) {
            if (line[i] == '>') {
                content = i + 1;
            } else if (!blank_to_discount(line[i])) {
                content = std::string_view::npos;
                break;
            }
        }
        if (content != std::string_view::npos && content < line.size()) {
            out.append(text.substr(copied, start + content - copied));
            copied = feed;
            changed = true;
        }
        start = feed + 1;
    }
    if (!changed) return std::nullopt;
    out.append(text.substr(copied, read - std::min(copied, read)));
    return out;
}

MarkdownMeasure MeasureMarkdown(std::string_view text) {
    MarkdownMeasure measure;
    std::size_t run = 0;
    char previous = 0;
    for (const char c : text) {
        if (c == '\n') ++measure.lines;
        run = (c == '*' || c == '_') && c == previous ? run + 1 : (c == '*' || c == '_' ? 1 : 0);
        measure.emphasis_run = std::max(measure.emphasis_run, run);
        previous = c;
    }
    if (!text.empty() && text.back() != '\n') ++measure.lines;
    return measure;
}

std::size_t DiscountStackBytes(const MarkdownMeasure& measure) {
    return kBaseStackBytes + std::min(measure.lines, kMaxMarkdownLines) * kStackBytesALine +
           std::min(measure.emphasis_run, kMaxEmphasisRun) * kStackBytesAMark;
}

}  // namespace vellis
