/*
 * Turns the part of a data: URI after its first comma into bytes. DecodeDataUri undoes the
 * payload's percent escapes and, when the header ends in ;base64, passes the result on to
 * Base64Decoded. A wrong scheme, a missing comma or a bad base64 character gives no result, while
 * the media type is not looked at.
 */
#include "render/litehtml/data_uri.h"

#include <algorithm>
#include <cctype>

#include "base/text_helpers.h"

namespace vellis::native {
namespace {

int HexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// Takes the URL-safe alphabet as well, where - and _ stand in for + and /.
int Base64Value(char c) {
    if (c >= 'A' && c <= 'Z') return c - 'A';
    if (c >= 'a' && c <= 'z') return c - 'a' + 26;
    if (c >= '0' && c <= '9') return c - '0' + 52;
    if (c == '+' || c == '-') return 62;
    if (c == '/' || c == '_') return 63;
    return -1;
}

std::optional<std::string> Base64Decoded(std::string_view text) {
    std::string out;
    out.reserve(text.size() * 3 / 4);
    unsigned int bits = 0;
    int bit_count = 0;
    bool padding = false;
    for (char c : text) {
        if (std::isspace(static_cast<unsigned char>(c))) continue;
        if (c == '=') {
            padding = true;
            continue;
        }
        const int value = Base64Value(c);
        // Once a = has been seen, only white space and further = may follow.
        if (value < 0 || padding) return std::nullopt;
        bits = (bits << 6) | static_cast<unsigned int>(value);
        bit_count += 6;
        if (bit_count >= 8) {
            bit_count -= 8;
            // For "TQ==", the values 19 and 16 make 12 bits, 1232; shifted right by 4 that gives
            // 77, "M", and the 4 bits left over are never written.
            out.push_back(static_cast<char>((bits >> bit_count) & 0xFF));
        }
    }
    return out;
}

}  // namespace

bool IsDataUri(std::string_view uri) { return StartsWithIgnoringAsciiCase(uri, "data:"); }

std::string PercentDecoded(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        // Both digits must be there: "%4" at the end is copied as it stands.
        if (text[i] == '%' && i + 2 < text.size()) {
            const int high = HexValue(text[i + 1]);
            const int low = HexValue(text[i + 2]);
            if (high >= 0 && low >= 0) {
                out.push_back(static_cast<char>(high * 16 + low));
                i += 2;
                continue;
            }
        }
        out.push_back(text[i]);
    }
    return out;
}

std::optional<std::string> DecodeDataUri(std::string_view uri) {
    if (!IsDataUri(uri)) return std::nullopt;
    const std::size_t comma = uri.find(',');
    if (comma == std::string_view::npos) return std::nullopt;
    // "data:" is 5 characters without a comma, so the length cannot go below zero; "data:,hi" has
    // an empty header.
    const std::string_view header = uri.substr(5, comma - 5);
    const std::string_view payload = uri.substr(comma + 1);
    const bool base64 = EndsWithIgnoringAsciiCase(header, ";base64");
    // Escapes go first, since + / and = may arrive as %2B, %2F and %3D, and % is no base64
    // character.
    if (base64) return Base64Decoded(PercentDecoded(payload));
    return PercentDecoded(payload);
}

}  // namespace vellis::native
