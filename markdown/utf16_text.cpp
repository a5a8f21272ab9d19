/*
 * Recognizes UTF-16 text and converts it to UTF-8. Detection goes by a byte-order mark first, then
 * by where zero bytes fall near the start, checked against the surrogate rules; the byte order it
 * finds is what the conversion needs, applied to the bytes after the mark.
 */
#include "markdown/utf16_text.h"

#include <algorithm>
#include <cstdint>

#include "base/unicode_text.h"

namespace vellis {
namespace {

// The code units of the bytes, two by two; a last odd byte is left out.
std::u16string Units(std::string_view bytes, ByteOrder order) {
    std::u16string units(bytes.size() / 2, u'\0');
    for (std::size_t i = 0; i < units.size(); ++i) {
        const auto first = static_cast<uint8_t>(bytes[2 * i]);
        // Through uint8_t, since a negative char would spread its sign bits over the other half of
        // the unit.
        const auto second = static_cast<uint8_t>(bytes[2 * i + 1]);
        units[i] = order == ByteOrder::LittleEndian ? static_cast<char16_t>(first | second << 8)
                                                    : static_cast<char16_t>(first << 8 | second);
    }
    return units;
}

bool IsHighSurrogate(char16_t unit) { return unit >= 0xD800 && unit <= 0xDBFF; }
bool IsLowSurrogate(char16_t unit) { return unit >= 0xDC00 && unit <= 0xDFFF; }

// Whether every surrogate is one half of a pair; a high one cut off by the
// end counts as paired.
bool SurrogatesPair(std::u16string_view units) {
    for (std::size_t at = 0; at < units.size(); ++at) {
        if (IsLowSurrogate(units[at])) return false;
        // The increment steps over the low half, so the loop doesn't take it for a stray one. The
        // sniffing window may end between two halves, hence the leniency there.
        if (IsHighSurrogate(units[at]) && ++at < units.size() && !IsLowSurrogate(units[at])) return false;
    }
    return true;
}

}  // namespace

std::optional<Utf16Layout> DetectUtf16(std::string_view bytes) {
    if (bytes.size() >= 2) {
        if (bytes[0] == '\xFF' && bytes[1] == '\xFE') return Utf16Layout{ByteOrder::LittleEndian, 2};
        if (bytes[0] == '\xFE' && bytes[1] == '\xFF') return Utf16Layout{ByteOrder::BigEndian, 2};
    }
    // Rounded down to whole units: 7 bytes give a window of 6.
    const std::string_view window = bytes.substr(0, std::min(bytes.size(), kUtf16SniffWindow) & ~std::size_t{1});
    std::size_t zeros_at_even = 0, zeros_at_odd = 0;
    for (std::size_t at = 0; at < window.size(); ++at) {
        if (window[at] == '\0') ++(at % 2 == 0 ? zeros_at_even : zeros_at_odd);
    }
    std::optional<ByteOrder> order;
    // Little-endian "Hi" is 48 00 69 00: two zeros at odd places, none at even. The two conditions
    // can't both hold, and text without zeros leaves the order unset.
    if (zeros_at_odd > 0 && zeros_at_odd >= 2 * zeros_at_even) order = ByteOrder::LittleEndian;
    if (zeros_at_even > 0 && zeros_at_even >= 2 * zeros_at_odd) order = ByteOrder::BigEndian;
    if (!order || !SurrogatesPair(Units(window, *order))) return std::nullopt;
    return Utf16Layout{*order, 0};
}

std::string Utf16ToUtf8(std::string_view bytes, ByteOrder order) {
    std::string text = Utf8FromUtf16(Units(bytes, order));
    if (bytes.size() % 2 != 0) AppendUtf8(kReplacementCharacter, text);
    return text;
}

}  // namespace vellis
