// The body's inline style as the plug-in sets it through
// ".body.style.<name>" paths: the style properties this engine offers, under
// their script names (borderWidth), and the declarations they add to the
// body's style attribute.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace vellis::native {

class BodyStyle {
public:
    // The CSS property for a script name, compared without regard to case
    // ("BORDERWIDTH" gives "border-width"); null when it is not offered.
    static const char* CssPropertyFor(std::string_view name);

    // False for a name that is not offered or a value that is not a plain
    // CSS value (it holds ";", braces or control characters).
    bool Set(std::string_view name, const std::string& value);
    // The value last set, or "" when none was; nothing for a name not offered.
    std::optional<std::string> Get(std::string_view name) const;

    // "border-width: 0; overflow: hidden" for the values set, in name order.
    std::string Declarations() const;

private:
    std::map<std::string, std::string> values_;  // CSS property -> value
};

}  // namespace vellis::native
