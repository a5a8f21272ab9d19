/*
 * Compares, trims, copies and splits byte text, and turns numbers into text and back. The
 * case-blind comparisons all come down to AsciiLower on one byte at a time. Trimmed and SplitAt
 * return views into the caller's text, which must outlive them. The number parsers answer
 * unsuitable input with an empty optional.
 */
#include "base/text_helpers.h"

#include <algorithm>
#include <charconv>
#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <cstring>

namespace vellis {

char AsciiLower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

std::string AsciiLowered(std::string_view text) {
    std::string lowered(text);
    for (char& c : lowered) c = AsciiLower(c);
    return lowered;
}

bool EqualsIgnoringAsciiCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (AsciiLower(a[i]) != AsciiLower(b[i])) return false;
    }
    return true;
}

bool StartsWithIgnoringAsciiCase(std::string_view text, std::string_view prefix) {
    return text.size() >= prefix.size() && EqualsIgnoringAsciiCase(text.substr(0, prefix.size()), prefix);
}

bool EndsWithIgnoringAsciiCase(std::string_view text, std::string_view suffix) {
    // The size check comes first because the subtraction would wrap around for a text shorter than
    // the suffix.
    return text.size() >= suffix.size() && EqualsIgnoringAsciiCase(text.substr(text.size() - suffix.size()), suffix);
}

bool IsAsciiSpace(char c) { return kAsciiSpace.find(c) != std::string_view::npos; }

std::string_view Trimmed(std::string_view text, std::string_view blanks) {
    const std::size_t first = text.find_first_not_of(blanks);
    // A text made only of blanks ends here; substr would throw if it were given npos as its start.
    if (first == std::string_view::npos) return {};
    const std::size_t last = text.find_last_not_of(blanks);
    return text.substr(first, last - first + 1);
}

namespace {

template <typename Character>
int CopyTerminatedText(std::basic_string_view<Character> text, Character* buffer, int buffer_length) {
    if (buffer == nullptr || buffer_length < 1) return 0;
    // The guard above keeps buffer_length - 1 from going negative before the cast. A length of 5
    // leaves room for 4 characters and the terminator.
    const std::size_t count = std::min(text.size(), static_cast<std::size_t>(buffer_length - 1));
    std::copy_n(text.data(), count, buffer);
    buffer[count] = Character{};
    return static_cast<int>(count);
}

}  // namespace

int CopyTerminated(std::string_view text, char* buffer, int buffer_length) {
    return CopyTerminatedText(text, buffer, buffer_length);
}

int CopyTerminated(std::u16string_view text, char16_t* buffer, int buffer_length) {
    return CopyTerminatedText(text, buffer, buffer_length);
}

std::vector<std::string_view> SplitAt(std::string_view text, char separator) {
    std::vector<std::string_view> pieces;
    for (;;) {
        const std::size_t end = text.find(separator);
        // Without a further separator `end` is npos and substr takes all that is left. An empty
        // text therefore gives one empty piece, and "a," gives "a" and an empty one.
        pieces.push_back(text.substr(0, end));
        if (end == std::string_view::npos) return pieces;
        text.remove_prefix(end + 1);
    }
}

std::optional<long long> ParseWholeNumber(std::string_view text, long long minimum, long long maximum) {
    // strtoll needs a terminated string, which a view does not promise.
    const std::string digits(text);
    // strtoll itself would skip leading white space and accept a "+", so the first character is
    // checked here.
    if (digits.empty() || !(digits[0] == '-' || (digits[0] >= '0' && digits[0] <= '9'))) return std::nullopt;
    char* end = nullptr;
    // strtoll sets errno on overflow but does not clear it on success, so an older error would
    // look like a failure of this call.
    errno = 0;
    const long long number = std::strtoll(digits.c_str(), &end, 10);
    // A lone "-" fails here too: strtoll converts nothing and leaves `end` on the sign.
    if (*end != '\0' || errno != 0 || number < minimum || number > maximum) return std::nullopt;
    return number;
}

std::optional<double> ParseDecimal(std::string_view text) {
    text = Trimmed(text);
    // All digits as one whole number, divided once at the end: ".75" is then
    // the double nearest to 0.75.
    double digits = 0, divisor = 1;
    bool any_digit = false, point = false;
    for (const char c : text) {
        // A second point fails this test and the digit test, so "1.2.3" is refused, as is any
        // sign.
        if (c == '.' && !point) {
            point = true;
        } else if (c >= '0' && c <= '9') {
            any_digit = true;
            // "1.5" gives digits 15 and divisor 10, hence 1.5.
            digits = digits * 10 + (c - '0');
            if (point) divisor *= 10;
        } else {
            return std::nullopt;
        }
    }
    if (!any_digit) return std::nullopt;
    return digits / divisor;
}

std::optional<double> LeadingNumber(std::string_view text, std::string_view& rest) {
    std::size_t at = 0;
    while (at < text.size() && IsAsciiSpace(text[at])) ++at;
    // from_chars does not accept a leading "+", so it is stepped over here. A "-" stays in the
    // range handed to from_chars, and after a "+" it is not taken as a sign, so "+-2" is refused.
    const bool plus = at < text.size() && text[at] == '+';
    const std::size_t start = at + (plus ? 1 : 0);
    std::size_t digits = start + (start < text.size() && text[start] == '-' && !plus ? 1 : 0);
    const auto is_digit = [&](std::size_t i) { return i < text.size() && text[i] >= '0' && text[i] <= '9'; };
    // from_chars also takes "inf" and "nan": a CSS number starts with a
    // digit, or with a point and a digit.
    if (!is_digit(digits) && !(digits < text.size() && text[digits] == '.' && is_digit(digits + 1))) {
        return std::nullopt;
    }
    double number = 0;
    // An "e" without digits after it is not read as an exponent, so "1.5em" stops after 1.5 and
    // leaves "em" in `rest`.
    const std::from_chars_result read = std::from_chars(text.data() + start, text.data() + text.size(), number);
    if (read.ec != std::errc()) return std::nullopt;
    rest = text.substr(static_cast<std::size_t>(read.ptr - text.data()));
    return number;
}

std::string DecimalText(double number, int decimals) {
    uint64_t unit = 1;
    for (int i = 0; i < decimals; ++i) unit *= 10;
    // Rounds half up in units of the last decimal, so a carry reaches the whole part: 1.996 with
    // two decimals becomes 200, which prints as "2".
    const uint64_t fixed = static_cast<uint64_t>(number * static_cast<double>(unit) + 0.5);
    std::string text = std::to_string(fixed / unit);
    if (decimals <= 0) return text;
    std::string fraction = std::to_string(fixed % unit);
    // Puts back the zeros that to_string drops: 1.05 gives 105, whose remainder 5 must read "05".
    // The remainder is below `unit`, so it has no more than `decimals` digits and the subtraction
    // cannot wrap.
    fraction.insert(0, static_cast<std::size_t>(decimals) - fraction.size(), '0');
    while (!fraction.empty() && fraction.back() == '0') fraction.pop_back();
    if (!fraction.empty()) text += "." + fraction;
    return text;
}

}  // namespace vellis
