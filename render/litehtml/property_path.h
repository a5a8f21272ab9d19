// Property paths of the engine interface: member names separated by "."
// with an optional leading ".".
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace vellis::native {

// ".body.style.borderWidth" gives {"body", "style", "borderWidth"}; nothing
// for an empty path, an empty member name or a name that is not ASCII.
std::optional<std::vector<std::string>> SplitPropertyPath(const std::wstring& path);

// ASCII comparison without regard to case, as automation resolves names.
bool SameMemberName(const std::string& a, const char* b);

}  // namespace vellis::native
