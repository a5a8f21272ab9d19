// Byte-text helpers shared by every layer. Case folding is ASCII only: bytes
// of other scripts and of multi-byte encodings are left as they are.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vellis {

// White space as HTML and CSS count it: space, tab, LF, FF, CR.
constexpr std::string_view kAsciiSpace = " \t\n\f\r";

char AsciiLower(char c);
std::string AsciiLowered(std::string_view text);
bool EqualsIgnoringAsciiCase(std::string_view a, std::string_view b);
// `prefix` in any case.
bool StartsWithIgnoringAsciiCase(std::string_view text, std::string_view prefix);
bool EndsWithIgnoringAsciiCase(std::string_view text, std::string_view suffix);

bool IsAsciiSpace(char c);
// Without the characters of `blanks` at either end.
std::string_view Trimmed(std::string_view text, std::string_view blanks = kAsciiSpace);

// Copies text into a host's buffer, cut to buffer_length - 1 characters and
// terminated; returns the characters copied. Nothing is written, and 0 is
// returned, for a null buffer or a length below 1.
int CopyTerminated(std::string_view text, char* buffer, int buffer_length);
int CopyTerminated(std::u16string_view text, char16_t* buffer, int buffer_length);

// A whole number in plain decimal, a "-" allowed in front and nothing else
// around it, from `minimum` to `maximum`; empty otherwise.
std::optional<long long> ParseWholeNumber(std::string_view text, long long minimum, long long maximum);

// A number written in decimal digits with an optional fraction ("2", "1.5",
// ".75"), blanks around it ignored, whatever the locale; none for other texts.
std::optional<double> ParseDecimal(std::string_view text);

// The number a CSS value starts with, as CSS writes it: a sign, digits with
// an optional fraction, an optional exponent ("1.5" of "1.5em", "-2", ".75",
// "1e3"), after blanks; `rest` is set to what follows it. Whatever the locale.
// None, and `rest` untouched, when the text starts with no such number or
// one beyond the range of a double.
std::optional<double> LeadingNumber(std::string_view text, std::string_view& rest);

// The number with at most `decimals` digits after the point, trailing zeros
// left out ("2", "1.25"), whatever the locale. For numbers from 0 up.
std::string DecimalText(double number, int decimals);

// The pieces between separators, empty ones included ("a,,b" gives three).
std::vector<std::string_view> SplitAt(std::string_view text, char separator);

}  // namespace vellis
