/*
 * Compares, lower-cases and converts text through the Windows functions. Both conversions call the
 * system twice, first to measure and then to fill a string of that size.
 */
#include <windows.h>

#include "platform/text.h"

namespace vellis::platform {

bool EqualsIgnoringCase(const char* a, const char* b) { return lstrcmpiA(a, b) == 0; }

void LowerCaseBuffer(char* text, std::size_t length) {
    CharLowerBuffA(text, static_cast<DWORD>(length));
}

std::u16string WideFromNarrow(std::string_view text) {
    // Windows treats a length of zero as an error, so empty text is answered here.
    if (text.empty()) return {};
    // The explicit source length means no terminator is needed or counted.
    const int length = MultiByteToWideChar(CP_ACP, 0, text.data(), static_cast<int>(text.size()), nullptr, 0);
    if (length <= 0) return {};
    std::u16string wide(static_cast<std::size_t>(length), u'\0');
    MultiByteToWideChar(CP_ACP, 0, text.data(), static_cast<int>(text.size()), reinterpret_cast<wchar_t*>(wide.data()),
                        length);
    return wide;
}

std::string NarrowFromWide(std::u16string_view text) {
    if (text.empty()) return {};
    // wchar_t has 16 bits on Windows, so the UTF-16 units can be read in place.
    const auto* wide = reinterpret_cast<const wchar_t*>(text.data());
    const int length = WideCharToMultiByte(CP_ACP, 0, wide, static_cast<int>(text.size()), nullptr, 0, nullptr, nullptr);
    if (length <= 0) return {};
    std::string narrow(static_cast<std::size_t>(length), '\0');
    WideCharToMultiByte(CP_ACP, 0, wide, static_cast<int>(text.size()), narrow.data(), length, nullptr, nullptr);
    return narrow;
}

bool EqualsIgnoringCase(std::u16string_view a, std::u16string_view b) {
    // Success is CSTR_EQUAL, not zero as with lstrcmpiA; the explicit lengths let the views lack a
    // terminator.
    return CompareStringW(LOCALE_USER_DEFAULT, NORM_IGNORECASE, reinterpret_cast<const wchar_t*>(a.data()),
                          static_cast<int>(a.size()), reinterpret_cast<const wchar_t*>(b.data()),
                          static_cast<int>(b.size())) == CSTR_EQUAL;
}

}  // namespace vellis::platform
