// Converting document bytes of a named character set to UTF-8 with iconv.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace vellis::native {

// True when iconv can convert from the character set to UTF-8.
bool IsConvertibleCharset(const std::string& charset);

// The bytes as UTF-8. A sequence that is invalid in the source character set
// becomes U+FFFD and conversion goes on after its first byte. Nothing when
// iconv does not know the character set.
std::optional<std::string> ConvertToUtf8(std::string_view bytes, const std::string& charset);

}  // namespace vellis::native
