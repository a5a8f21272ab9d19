#include "render/litehtml/preformatted_text.h"

#include <cctype>

#include "base/text_helpers.h"

namespace vellis::native {
namespace {

constexpr std::size_t kLongestEntity = 32;

bool StartsWithIgnoringCase(std::string_view text, std::size_t at, std::string_view prefix) {
    return at <= text.size() && StartsWithIgnoringAsciiCase(text.substr(at), prefix);
}

// True when the tag at `at` is `<name` or `</name` followed by the end of the name.
bool IsTag(std::string_view text, std::size_t at, std::string_view name, bool closing) {
    const std::size_t name_at = at + (closing ? 2 : 1);
    if (closing && !StartsWithIgnoringCase(text, at, "</")) return false;
    if (!StartsWithIgnoringCase(text, name_at, name)) return false;
    const std::size_t after = name_at + name.size();
    if (after >= text.size()) return false;
    const char c = text[after];
    return c == '>' || c == '/' || std::isspace(static_cast<unsigned char>(c));
}

// The length of the tag or comment at `at` including its closing '>'.
std::size_t MarkupLength(std::string_view text, std::size_t at) {
    const bool comment = text.compare(at, 4, "<!--") == 0;
    const std::size_t end = comment ? text.find("-->", at + 4) : text.find('>', at + 1);
    if (end == std::string_view::npos) return text.size() - at;
    return end + (comment ? 3 : 1) - at;
}

// The length of a character reference at `at` ("&amp;", "&#9;"), or 0.
std::size_t EntityLength(std::string_view text, std::size_t at) {
    for (std::size_t i = at + 1; i < text.size() && i - at <= kLongestEntity; ++i) {
        const auto c = static_cast<unsigned char>(text[i]);
        if (c == ';') return i + 1 - at;
        if (!std::isalnum(c) && c != '#') return 0;
    }
    return 0;
}

bool StartsMarkup(std::string_view text, std::size_t at) {
    if (text[at] != '<' || at + 1 >= text.size()) return false;
    const auto next = static_cast<unsigned char>(text[at + 1]);
    return std::isalpha(next) || next == '/' || next == '!' || next == '?';
}

}  // namespace

std::string PreparePreformattedText(std::string_view html) {
    std::string out;
    out.reserve(html.size());
    int depth = 0;   // open <pre> elements
    int column = 0;  // within the current line of preformatted text
    // Before the <pre>'s first text; right after its start tag.
    bool before_text = false;
    bool after_start_tag = false;
    std::size_t i = 0;
    while (i < html.size()) {
        const char c = html[i];
        if (StartsMarkup(html, i)) {
            const std::size_t length = MarkupLength(html, i);
            after_start_tag = false;
            if (IsTag(html, i, "pre", false)) {
                ++depth;
                column = 0;
                before_text = after_start_tag = true;
            } else if (depth > 0 && IsTag(html, i, "pre", true)) {
                --depth;
            } else if (depth > 0 && IsTag(html, i, "br", false)) {
                column = 0;
            }
            out.append(html.substr(i, length));
            i += length;
            continue;
        }
        if (depth == 0) {
            out.push_back(c);
            ++i;
            continue;
        }
        if (before_text && (c == '\n' || c == '\r')) {
            // The parser drops a newline (LF, CR or CR LF) right after the
            // start tag.
            const bool dropped = after_start_tag;
            after_start_tag = false;
            const std::size_t length = c == '\r' && i + 1 < html.size() && html[i + 1] == '\n' ? 2 : 1;
            if (!dropped) out.push_back('\n');
            out.append(html.substr(i, length));
            i += length;
            column = 0;
            continue;
        }
        before_text = after_start_tag = false;
        if (c == '\t') {
            const int spaces = kTabStopColumns - column % kTabStopColumns;
            out.append(static_cast<std::size_t>(spaces), ' ');
            column += spaces;
            ++i;
            continue;
        }
        if (c == '&') {
            const std::size_t length = EntityLength(html, i);
            if (length > 0) {
                out.append(html.substr(i, length));
                i += length;
                ++column;
                continue;
            }
        }
        if (c == '\n' || c == '\r') {
            column = 0;
        } else if ((static_cast<unsigned char>(c) & 0xC0) != 0x80) {
            ++column;  // a character, not a UTF-8 continuation byte
        }
        out.push_back(c);
        ++i;
    }
    return out;
}

}  // namespace vellis::native
