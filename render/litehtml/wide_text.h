// Wide strings of the engine interface to and from UTF-8.
#pragma once

#include <string>

namespace vellis::native {

// UTF-16 surrogate pairs are joined; invalid code points become U+FFFD.
std::string Utf8FromWide(const std::wstring& text);
// Invalid UTF-8 becomes U+FFFD.
std::wstring WideFromUtf8(const std::string& text);

}  // namespace vellis::native
