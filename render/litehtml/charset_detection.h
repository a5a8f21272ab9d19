// Deciding a document's character set before it is parsed, in the order a
// browser does: a byte-order mark, then a declaration in a <meta> tag near
// the start, then UTF-8 when the bytes are valid UTF-8, then a statistical
// guess, then windows-1252.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace vellis::native {

struct DetectedCharset {
    std::string name;              // an iconv name
    std::size_t mark_length = 0;   // bytes of the byte-order mark, not part of the text
};

DetectedCharset DetectCharset(std::string_view bytes);

// The steps of DetectCharset.
std::optional<DetectedCharset> CharsetFromByteOrderMark(std::string_view bytes);
// The label of a <meta charset> or http-equiv Content-Type declaration in the
// first 1024 bytes, as written.
std::optional<std::string> DeclaredCharsetLabel(std::string_view bytes);
// The iconv name for a character set label as pages write it; empty when the
// label names nothing iconv can convert.
std::string CharsetForLabel(std::string_view label);
bool IsValidUtf8(std::string_view bytes);
// libuchardet's guess as an iconv name, or nothing.
std::optional<std::string> GuessCharset(std::string_view bytes);

}  // namespace vellis::native
