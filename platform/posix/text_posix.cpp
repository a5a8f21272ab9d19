#include "platform/text.h"

namespace vellis::platform {
namespace {

char AsciiLower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

}  // namespace

bool EqualsIgnoringCase(const char* a, const char* b) {
    for (; *a != '\0' && *b != '\0'; ++a, ++b) {
        if (AsciiLower(*a) != AsciiLower(*b)) return false;
    }
    return *a == *b;
}

void LowerCaseBuffer(char* text, std::size_t length) {
    for (std::size_t i = 0; i < length; ++i) text[i] = AsciiLower(text[i]);
}

}  // namespace vellis::platform
