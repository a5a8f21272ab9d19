// The payload of a data: URI (RFC 2397), base64 or percent-encoded.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace vellis::native {

bool IsDataUri(std::string_view uri);

// The decoded bytes, or nothing when the URI is not a well-formed data: URI.
std::optional<std::string> DecodeDataUri(std::string_view uri);

// Decodes %XX escapes; a malformed escape stays as written.
std::string PercentDecoded(std::string_view text);

}  // namespace vellis::native
