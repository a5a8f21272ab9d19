// Markdown saved as UTF-16, told by its byte-order mark or, without one, by
// where its zero bytes fall, and converted to UTF-8: discount reads 8-bit text
// only, and UTF-8 text never holds a zero byte.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace vellis {

enum class ByteOrder { LittleEndian, BigEndian };

struct Utf16Layout {
    ByteOrder order;
    std::size_t mark_length;  // 2 with a byte-order mark, else 0
};

// The bytes that DetectUtf16 looks at without a mark.
constexpr std::size_t kUtf16SniffWindow = 4096;

// UTF-16 when the bytes start with a byte-order mark (FF FE or FE FF). Without
// one, when the first kUtf16SniffWindow bytes hold zero bytes mostly at odd
// offsets (little-endian: ASCII characters as "c 00") or mostly at even ones
// (big-endian), at least twice as many there as at the other offsets, and
// read in that order as UTF-16 without a broken surrogate pair. Empty for
// anything else, which is then 8-bit text.
std::optional<Utf16Layout> DetectUtf16(std::string_view bytes);

// The UTF-8 text of UTF-16 code units (after the mark, if any). An unpaired
// surrogate and a last odd byte each become U+FFFD.
std::string Utf16ToUtf8(std::string_view bytes, ByteOrder order);

}  // namespace vellis
