/*
 * Splits INI text into lines that keep their own wording, each tagged with its section and, where
 * it has one, its key. Find and Set match on the tags, while Serialise writes the wording back, so
 * comments, blank lines and order survive an edit.
 */
#include "platform/posix/ini_document.h"

#include "base/text_helpers.h"
#include "platform/text.h"

namespace vellis::platform {
namespace {

// The profile functions trim spaces and tabs only.
constexpr std::string_view kBlanks = " \t";

std::string Trim(const std::string& text) { return std::string(Trimmed(text, kBlanks)); }

bool SameName(const std::string& a, const std::string& b) { return EqualsIgnoringCase(a.c_str(), b.c_str()); }

// A value written with blanks at either end, or already enclosed in quotes, is
// quoted so that reading it back gives it unchanged.
std::string QuoteIfNeeded(const std::string& value) {
    const bool edge_blank = !value.empty() && (kBlanks.find(value.front()) != std::string_view::npos ||
                                               kBlanks.find(value.back()) != std::string_view::npos);
    // A value that already has quotes gets a second pair, since Unquote strips one pair on
    // reading: "a" in quotes would otherwise come back as a bare a.
    const bool quoted = value.size() >= 2 && value.front() == '"' && value.back() == '"';
    return edge_blank || quoted ? "\"" + value + "\"" : value;
}

std::string Unquote(const std::string& value) {
    if (value.size() >= 2 && value.front() == '"' && value.back() == '"') return value.substr(1, value.size() - 2);
    return value;
}

}  // namespace

IniDocument IniDocument::Parse(const std::string& text) {
    IniDocument document;
    // One CRLF anywhere sets the line end for the whole document, so a text with mixed ends is
    // written back with CRLF throughout.
    if (text.find("\r\n") != std::string::npos) document.line_end_ = "\r\n";
    std::string current_section;
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        std::string raw = text.substr(start, end - start);
        if (!raw.empty() && raw.back() == '\r') raw.pop_back();
        // After a last line without a newline this is one past the text's size, which ends the
        // loop too; a final newline adds no empty line.
        start = end + 1;

        Line line{raw, current_section, false, std::nullopt};
        const std::string trimmed = Trim(raw);
        if (!trimmed.empty() && trimmed.front() == '[') {
            const auto close = trimmed.find(']');
            // The name ends at the first ']': in "[ a ] x" it is found at 4, so 3 characters
            // follow the '[' and trim to "a". Without a ']' the rest of the line is the name.
            current_section = Trim(trimmed.substr(1, close == std::string::npos ? std::string::npos : close - 1));
            line.section = current_section;
            line.is_section_header = true;
        } else if (!trimmed.empty() && trimmed.front() != ';') {
            const auto equals = raw.find('=');
            if (equals != std::string::npos) line.key = Trim(raw.substr(0, equals));
        }
        document.lines_.push_back(std::move(line));
    }
    return document;
}

std::string IniDocument::Serialise() const {
    std::string text;
    for (const Line& line : lines_) text += line.text + line_end_;
    return text;
}

std::optional<std::string> IniDocument::Find(const std::string& section, const std::string& key) const {
    for (const Line& line : lines_) {
        if (line.key && SameName(line.section, section) && SameName(*line.key, key)) {
            // Only the first '=' divides, so a value may hold more of them. Trimming comes before
            // unquoting, which keeps the blanks inside the quotes.
            return Unquote(Trim(line.text.substr(line.text.find('=') + 1)));
        }
    }
    return std::nullopt;
}

void IniDocument::Set(const std::string& section, const std::string& key, const std::string& value) {
    const std::string new_text = key + "=" + QuoteIfNeeded(value);
    for (Line& line : lines_) {
        if (line.key && SameName(line.section, section) && SameName(*line.key, key)) {
            line.text = new_text;
            return;
        }
    }
    // A new key goes after the last non-blank line of the section's first occurrence.
    std::size_t header = 0;
    while (header < lines_.size() && !(lines_[header].is_section_header && SameName(lines_[header].section, section)))
        ++header;
    if (header == lines_.size()) {
        // The new header lands at index header, so the insertion below serves old and new sections
        // alike.
        lines_.push_back(Line{"[" + section + "]", section, true, std::nullopt});
    }
    std::size_t insert_at = header + 1;
    for (std::size_t i = header + 1; i < lines_.size() && !lines_[i].is_section_header; ++i) {
        // Blank lines that end a section stay below the new key: with the header at 0, keys at 1
        // and 2 and a blank line at 3, the key goes in at 3.
        if (!Trim(lines_[i].text).empty()) insert_at = i + 1;
    }
    lines_.insert(lines_.begin() + static_cast<std::ptrdiff_t>(insert_at),
                  Line{new_text, lines_[header].section, false, key});
}

}  // namespace vellis::platform
