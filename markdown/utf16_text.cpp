#include "markdown/utf16_text.h"

#include <algorithm>
#include <cstdint>

namespace vellis {
namespace {

constexpr uint32_t kReplacement = 0xFFFD;

uint16_t UnitAt(std::string_view bytes, std::size_t at, ByteOrder order) {
    const auto first = static_cast<uint8_t>(bytes[at]);
    const auto second = static_cast<uint8_t>(bytes[at + 1]);
    return order == ByteOrder::LittleEndian ? static_cast<uint16_t>(first | second << 8)
                                            : static_cast<uint16_t>(first << 8 | second);
}

bool IsHighSurrogate(uint32_t unit) { return unit >= 0xD800 && unit <= 0xDBFF; }
bool IsLowSurrogate(uint32_t unit) { return unit >= 0xDC00 && unit <= 0xDFFF; }

void AppendUtf8(uint32_t code_point, std::string& text) {
    if (code_point < 0x80) {
        text += static_cast<char>(code_point);
    } else if (code_point < 0x800) {
        text += static_cast<char>(0xC0 | code_point >> 6);
        text += static_cast<char>(0x80 | (code_point & 0x3F));
    } else if (code_point < 0x10000) {
        text += static_cast<char>(0xE0 | code_point >> 12);
        text += static_cast<char>(0x80 | (code_point >> 6 & 0x3F));
        text += static_cast<char>(0x80 | (code_point & 0x3F));
    } else {
        text += static_cast<char>(0xF0 | code_point >> 18);
        text += static_cast<char>(0x80 | (code_point >> 12 & 0x3F));
        text += static_cast<char>(0x80 | (code_point >> 6 & 0x3F));
        text += static_cast<char>(0x80 | (code_point & 0x3F));
    }
}

// Whether every surrogate of the units is one half of a pair; a high one cut
// off by the window's end counts as paired.
bool SurrogatesPair(std::string_view bytes, ByteOrder order) {
    for (std::size_t at = 0; at + 1 < bytes.size(); at += 2) {
        const uint16_t unit = UnitAt(bytes, at, order);
        if (IsLowSurrogate(unit)) return false;
        if (!IsHighSurrogate(unit)) continue;
        at += 2;
        if (at + 1 < bytes.size() && !IsLowSurrogate(UnitAt(bytes, at, order))) return false;
    }
    return true;
}

}  // namespace

std::optional<Utf16Layout> DetectUtf16(std::string_view bytes) {
    if (bytes.size() >= 2) {
        if (bytes[0] == '\xFF' && bytes[1] == '\xFE') return Utf16Layout{ByteOrder::LittleEndian, 2};
        if (bytes[0] == '\xFE' && bytes[1] == '\xFF') return Utf16Layout{ByteOrder::BigEndian, 2};
    }
    const std::string_view window = bytes.substr(0, std::min(bytes.size(), kUtf16SniffWindow) & ~std::size_t{1});
    std::size_t zeros_at_even = 0, zeros_at_odd = 0;
    for (std::size_t at = 0; at < window.size(); ++at) {
        if (window[at] == '\0') ++(at % 2 == 0 ? zeros_at_even : zeros_at_odd);
    }
    std::optional<ByteOrder> order;
    if (zeros_at_odd > 0 && zeros_at_odd >= 2 * zeros_at_even) order = ByteOrder::LittleEndian;
    if (zeros_at_even > 0 && zeros_at_even >= 2 * zeros_at_odd) order = ByteOrder::BigEndian;
    if (!order || !SurrogatesPair(window, *order)) return std::nullopt;
    return Utf16Layout{*order, 0};
}

std::string Utf16ToUtf8(std::string_view bytes, ByteOrder order) {
    std::string text;
    text.reserve(bytes.size() + bytes.size() / 2);
    std::size_t at = 0;
    for (; at + 1 < bytes.size(); at += 2) {
        uint32_t code_point = UnitAt(bytes, at, order);
        if (IsHighSurrogate(code_point) && at + 3 < bytes.size() && IsLowSurrogate(UnitAt(bytes, at + 2, order))) {
            code_point = 0x10000 + ((code_point - 0xD800) << 10) + (UnitAt(bytes, at + 2, order) - 0xDC00u);
            at += 2;
        } else if (IsHighSurrogate(code_point) || IsLowSurrogate(code_point)) {
            code_point = kReplacement;
        }
        AppendUtf8(code_point, text);
    }
    if (at < bytes.size()) AppendUtf8(kReplacement, text);
    return text;
}

}  // namespace vellis
