// ANSI text helpers of the platform.
#pragma once

#include <cstddef>

namespace vellis::platform {

// True when the two texts are equal without regard to letter case (lstrcmpiA).
bool EqualsIgnoringCase(const char* a, const char* b);

// Lower-cases the bytes in place (CharLowerBuffA).
void LowerCaseBuffer(char* text, std::size_t length);

}  // namespace vellis::platform
