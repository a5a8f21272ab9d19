/*
 * Treats narrow text as UTF-8 when converting it to and from UTF-16, and folds case for ASCII
 * letters alone, one unit at a time.
 */
#include "platform/text.h"

#include "base/text_helpers.h"
#include "base/unicode_text.h"

namespace vellis::platform {

bool EqualsIgnoringCase(const char* a, const char* b) { return EqualsIgnoringAsciiCase(a, b); }

// Works in place on exactly length characters, so the text needs no terminator.
void LowerCaseBuffer(char* text, std::size_t length) {
    for (std::size_t i = 0; i < length; ++i) text[i] = AsciiLower(text[i]);
}

std::u16string WideFromNarrow(std::string_view text) { return Utf16FromUtf8(text); }

std::string NarrowFromWide(std::u16string_view text) { return Utf8FromUtf16(text); }

// ASCII letters only, as the narrow comparison here folds them.
bool EqualsIgnoringCase(std::u16string_view a, std::u16string_view b) {
    // Folding never changes the length, so unequal sizes cannot match, and the loop can index b by
    // a's size.
    if (a.size() != b.size()) return false;
    const auto lower = [](char16_t c) { return c >= u'A' && c <= u'Z' ? static_cast<char16_t>(c - u'A' + u'a') : c; };
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (lower(a[i]) != lower(b[i])) return false;
    }
    return true;
}

}  // namespace vellis::platform
