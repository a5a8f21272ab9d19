/*
 * Turns raw page bytes into UTF-8: a byte-order mark settles the character set, otherwise
 * detection does, and the text is then converted and rid of its NULs. Cutting zero bytes from
 * UTF-16 before conversion could break its last character.
 */
#include "render/litehtml/document_text.h"

#include "render/litehtml/charset_conversion.h"
#include "render/litehtml/charset_detection.h"

namespace vellis::native {
namespace {

constexpr std::string_view kReplacementCharacter = "\xEF\xBF\xBD";

std::string_view WithoutTrailingNuls(std::string_view bytes) {
    while (!bytes.empty() && bytes.back() == '\0') bytes.remove_suffix(1);
    return bytes;
}

bool IsUtf16(const std::string& charset) { return charset == "UTF-16LE" || charset == "UTF-16BE"; }

}  // namespace

std::string DocumentTextAsUtf8(std::string_view bytes) {
    auto marked = CharsetFromByteOrderMark(bytes);
    // UTF-16 ends its code units with zero bytes: its NULs go after conversion.
    if (!marked || !IsUtf16(marked->name)) bytes = WithoutTrailingNuls(bytes);
    const DetectedCharset charset = marked ? *marked : DetectCharset(bytes);
    std::string_view text = bytes.substr(charset.mark_length);
    // An odd last byte is only half a code unit and cannot be converted.
    if (IsUtf16(charset.name) && text.size() % 2 != 0) text.remove_suffix(1);

    std::string utf8;
    if (charset.name == "UTF-8") {
        utf8.assign(text);
    } else if (auto converted = ConvertToUtf8(text, charset.name)) {
        utf8 = std::move(*converted);
    } else {
        // A character set the converter refuses is read as Windows-1252, or passed on unchanged if
        // that fails too.
        utf8 = ConvertToUtf8(text, "WINDOWS-1252").value_or(std::string(text));
    }

    // With nothing but NULs the search returns npos, and npos + 1 is 0, so all of it is erased.
    utf8.erase(utf8.find_last_not_of('\0') + 1);
    std::string out;
    out.reserve(utf8.size());
    for (char c : utf8) {
        if (c == '\0') {
            out.append(kReplacementCharacter);
        } else {
            out.push_back(c);
        }
    }
    return out;
}

}  // namespace vellis::native
