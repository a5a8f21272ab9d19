// ANSI text helpers of the platform.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace vellis::platform {

// True when the two texts are equal without regard to letter case (lstrcmpiA).
bool EqualsIgnoringCase(const char* a, const char* b);

// Lower-cases the bytes in place (CharLowerBuffA).
void LowerCaseBuffer(char* text, std::size_t length);

// Text in the system's multi-byte encoding (the ANSI code page on Windows,
// UTF-8 elsewhere) as UTF-16, and back; what the target cannot hold becomes
// U+FFFD or '?'.
std::u16string WideFromNarrow(std::string_view text);
std::string NarrowFromWide(std::u16string_view text);

// True when the two UTF-16 texts are equal without regard to letter case
// (lstrcmpiW).
bool EqualsIgnoringCase(std::u16string_view a, std::u16string_view b);

}  // namespace vellis::platform
