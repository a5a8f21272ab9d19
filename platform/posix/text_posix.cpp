#include "platform/text.h"

#include "base/text_helpers.h"

namespace vellis::platform {

bool EqualsIgnoringCase(const char* a, const char* b) { return EqualsIgnoringAsciiCase(a, b); }

void LowerCaseBuffer(char* text, std::size_t length) {
    for (std::size_t i = 0; i < length; ++i) text[i] = AsciiLower(text[i]);
}

}  // namespace vellis::platform
