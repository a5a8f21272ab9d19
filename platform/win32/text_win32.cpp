#include <windows.h>

#include "platform/text.h"

namespace vellis::platform {

bool EqualsIgnoringCase(const char* a, const char* b) { return lstrcmpiA(a, b) == 0; }

void LowerCaseBuffer(char* text, std::size_t length) {
    CharLowerBuffA(text, static_cast<DWORD>(length));
}

}  // namespace vellis::platform
