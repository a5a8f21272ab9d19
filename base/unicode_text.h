// UTF-8 and UTF-16 texts and the code points between them. Whatever is not
// valid (a stray byte, an unpaired surrogate, a value past U+10FFFF) becomes
// U+FFFD, so every conversion gives a text.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace vellis {

constexpr char32_t kReplacementCharacter = 0xFFFD;

// The code point that starts at text[at]; `at` moves past it (one byte for
// an invalid sequence).
char32_t NextUtf8CodePoint(std::string_view text, std::size_t& at);
// Likewise for UTF-16, joining surrogate pairs.
char32_t NextUtf16CodePoint(std::u16string_view text, std::size_t& at);

void AppendUtf8(char32_t code_point, std::string& out);
void AppendUtf16(char32_t code_point, std::u16string& out);

std::u16string Utf16FromUtf8(std::string_view text);
std::string Utf8FromUtf16(std::u16string_view text);

}  // namespace vellis
