/*
 * Converts between wide strings and UTF-8 one code point at a time, coping with wchar_t of either
 * two or four bytes.
 */
#include "render/litehtml/wide_text.h"

#include <cstdint>

#include "base/unicode_text.h"

namespace vellis::native {

std::string Utf8FromWide(const std::wstring& text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        char32_t c = static_cast<char32_t>(static_cast<std::uint32_t>(text[i]));
        if (c >= 0xD800 && c <= 0xDBFF && i + 1 < text.size()) {
            const auto low = static_cast<char32_t>(static_cast<std::uint32_t>(text[i + 1]));
            if (low >= 0xDC00 && low <= 0xDFFF) {
                // Each half carries ten bits: D83D DE00 gives 0x10000 + 0xF400 + 0x200 = 0x1F600.
                // A half without its partner is passed on unjoined.
                c = 0x10000 + ((c - 0xD800) << 10) + (low - 0xDC00);
                ++i;
            }
        }
        AppendUtf8(c, out);
    }
    return out;
}

std::wstring WideFromUtf8(const std::string& text) {
    std::wstring out;
    out.reserve(text.size());
    for (std::size_t at = 0; at < text.size();) {
        // Moves `at` past the bytes it reads, which is why the loop has no step of its own.
        const char32_t c = NextUtf8CodePoint(text, at);
        if (sizeof(wchar_t) >= 4 || c < 0x10000) {
            out.push_back(static_cast<wchar_t>(c));
        } else {
            std::u16string pair;
            AppendUtf16(c, pair);
            out.append(pair.begin(), pair.end());
        }
    }
    return out;
}

}  // namespace vellis::native
