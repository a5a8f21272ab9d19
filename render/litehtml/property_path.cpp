/*
 * Splits a dotted path into its member names in one pass, refusing the whole path at the first bad
 * name, and compares such names regardless of ASCII case.
 */
#include "render/litehtml/property_path.h"

#include <cctype>
#include <cstring>

#include "base/text_helpers.h"

namespace vellis::native {

std::optional<std::vector<std::string>> SplitPropertyPath(const std::wstring& path) {
    std::size_t start = (!path.empty() && path.front() == L'.') ? 1 : 0;
    if (start >= path.size()) return std::nullopt;
    std::vector<std::string> names;
    std::string current;
    // Running one step past the end closes the last name like a dot would, so "a." and "a..b" both
    // fail on an empty name.
    for (std::size_t i = start; i <= path.size(); ++i) {
        if (i == path.size() || path[i] == L'.') {
            if (current.empty()) return std::nullopt;
            names.push_back(std::move(current));
            current.clear();
            continue;
        }
        const wchar_t c = path[i];
        if (c <= 0x20 || c >= 0x7F) return std::nullopt;
        current.push_back(static_cast<char>(c));
    }
    return names;
}

bool SameMemberName(const std::string& a, const char* b) { return EqualsIgnoringAsciiCase(a, b); }

}  // namespace vellis::native
