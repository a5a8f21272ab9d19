/*
 * Converts between UTF-8 and UTF-16 one code point at a time. The two Next functions read a code
 * point and move the caller's index on, the two Append functions write one, and the whole-text
 * conversions chain a reader to a writer.
 */
#include "base/unicode_text.h"

namespace vellis {
namespace {

bool IsSurrogate(char32_t c) { return c >= 0xD800 && c <= 0xDFFF; }

}  // namespace

// `at` must be below text.size(), as the lead byte is read unchecked.
char32_t NextUtf8CodePoint(std::string_view text, std::size_t& at) {
    const auto lead = static_cast<unsigned char>(text[at]);
    // Length 0 marks bytes that cannot start a sequence: continuation bytes 0x80 to 0xBF, and 0xF8
    // and above.
    const std::size_t length = lead < 0x80 ? 1 : lead >= 0xF8 ? 0 : lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 0;
    if (length == 0 || at + length > text.size()) {
        ++at;
        return kReplacementCharacter;
    }
    // The shift leaves the payload bits of the lead byte: 0x1F for two bytes, 0x0F for three, 0x07
    // for four.
    char32_t c = length == 1 ? lead : lead & (0x7F >> length);
    for (std::size_t k = 1; k < length; ++k) {
        const auto next = static_cast<unsigned char>(text[at + k]);
        if ((next & 0xC0) != 0x80) {
            // Skips only the lead byte, so the byte that broke the sequence is read again as a
            // possible start.
            ++at;
            return kReplacementCharacter;
        }
        c = (c << 6) | (next & 0x3F);
    }
    at += length;
    return c > 0x10FFFF || IsSurrogate(c) ? kReplacementCharacter : c;
}

char32_t NextUtf16CodePoint(std::u16string_view text, std::size_t& at) {
    const char32_t c = text[at++];
    if (!IsSurrogate(c)) return c;
    // The second unit is consumed only when it completes a pair; otherwise the next call reads it
    // on its own.
    if (c <= 0xDBFF && at < text.size() && text[at] >= 0xDC00 && text[at] <= 0xDFFF) {
        const char32_t low = text[at++];
        return 0x10000 + ((c - 0xD800) << 10) + (low - 0xDC00);
    }
    return kReplacementCharacter;
}

void AppendUtf8(char32_t c, std::string& out) {
    if (c > 0x10FFFF || IsSurrogate(c)) c = kReplacementCharacter;
    if (c < 0x80) {
        out.push_back(static_cast<char>(c));
    } else if (c < 0x800) {
        out.push_back(static_cast<char>(0xC0 | (c >> 6)));
        out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else if (c < 0x10000) {
        // U+20AC becomes E2 82 AC.
        out.push_back(static_cast<char>(0xE0 | (c >> 12)));
        out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xF0 | (c >> 18)));
        out.push_back(static_cast<char>(0x80 | ((c >> 12) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    }
}

void AppendUtf16(char32_t c, std::u16string& out) {
    if (c > 0x10FFFF || IsSurrogate(c)) c = kReplacementCharacter;
    if (c < 0x10000) {
        out.push_back(static_cast<char16_t>(c));
    } else {
        // Leaves 20 bits, ten for each surrogate: U+1F600 gives 0xF600, then D83D and DE00.
        c -= 0x10000;
        out.push_back(static_cast<char16_t>(0xD800 + (c >> 10)));
        out.push_back(static_cast<char16_t>(0xDC00 + (c & 0x3FF)));
    }
}

std::u16string Utf16FromUtf8(std::string_view text) {
    std::u16string out;
    // Enough for any input, since no sequence gives more UTF-16 units than it has bytes.
    out.reserve(text.size());
    for (std::size_t at = 0; at < text.size();) AppendUtf16(NextUtf8CodePoint(text, at), out);
    return out;
}

std::string Utf8FromUtf16(std::u16string_view text) {
    std::string out;
    // Only a starting size: one unit can need three bytes.
    out.reserve(text.size());
    for (std::size_t at = 0; at < text.size();) AppendUtf8(NextUtf16CodePoint(text, at), out);
    return out;
}

}  // namespace vellis
