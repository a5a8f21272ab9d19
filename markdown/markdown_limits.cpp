#include "markdown/markdown_limits.h"

#include <algorithm>

namespace vellis {
namespace {

constexpr std::size_t kTabStop = 4;
constexpr std::size_t kColumnsALevel = 2;  // discount nests list items indented by two
constexpr std::size_t kBaseStackBytes = std::size_t{1} << 20;
constexpr std::size_t kStackBytesALine = 32;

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

// A fence of three or more backticks or tildes after at most three spaces.
struct Fence {
    char mark = 0;
    std::size_t length = 0;
    std::size_t end = 0;  // after the fence's marks
};

Fence FenceOf(std::string_view line) {
    std::size_t at = 0;
    while (at < line.size() && at < 3 && line[at] == ' ') ++at;
    if (at >= line.size() || (line[at] != '`' && line[at] != '~')) return {};
    std::size_t end = at;
    while (end < line.size() && line[end] == line[at]) ++end;
    if (end - at < 3) return {};
    return {line[at], end - at, end};
}

bool ClosesFence(std::string_view line, const Fence& open) {
    const Fence fence = FenceOf(line);
    if (fence.mark != open.mark || fence.length < open.length) return false;
    return line.find_first_not_of(" \t\r", fence.end) == std::string_view::npos;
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
    Fence fence;
    for (std::size_t start = 0; start < text.size();) {
        const std::size_t newline = text.find('\n', start);
        const std::size_t end = newline == std::string_view::npos ? text.size() : newline;
        const std::string_view line = text.substr(start, end - start);
        if (fence.mark != 0) {
            if (ClosesFence(line, fence)) fence = {};
        } else if (const Fence opened = FenceOf(line); opened.mark != 0) {
            fence = opened;
        } else if (std::optional<std::string> cut = CutLine(line)) {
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

std::size_t CountLines(std::string_view text) {
    const std::size_t feeds = static_cast<std::size_t>(std::count(text.begin(), text.end(), '\n'));
    return feeds + (!text.empty() && text.back() != '\n' ? 1 : 0);
}

std::size_t DiscountStackBytes(std::size_t lines) {
    return kBaseStackBytes + std::min(lines, kMaxMarkdownLines) * kStackBytesALine;
}

}  // namespace vellis
