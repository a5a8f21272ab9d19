// Texts made of repeats, as tests of large and deep documents build them,
// and counting a part's occurrences in a text.
#pragma once

#include <cstddef>
#include <string>

namespace vellis::testing {

inline std::string Repeated(const std::string& text, std::size_t count) {
    std::string out;
    out.reserve(text.size() * count);
    for (std::size_t i = 0; i < count; ++i) out += text;
    return out;
}

inline std::size_t Occurrences(const std::string& text, const std::string& part) {
    std::size_t count = 0;
    for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + part.size())) ++count;
    return count;
}

}  // namespace vellis::testing
