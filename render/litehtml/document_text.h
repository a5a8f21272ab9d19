// A document's bytes as the UTF-8 text that litehtml parses.
#pragma once

#include <string>
#include <string_view>

namespace vellis::native {

// Decides the character set (see charset_detection.h), converts to UTF-8 and
// drops the byte-order mark and trailing NULs (pages made from Markdown end
// with one); a NUL inside the text becomes U+FFFD, as browsers show it.
std::string DocumentTextAsUtf8(std::string_view bytes);

}  // namespace vellis::native
