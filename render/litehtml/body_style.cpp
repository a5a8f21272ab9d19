/*
 * Translates script names to CSS properties through one fixed table and keeps the values under
 * their CSS names, so that spellings differing only in case share one entry. Set filters what goes
 * in, and Declarations joins the stored values unescaped.
 */
#include "render/litehtml/body_style.h"

#include <cctype>

#include "base/text_helpers.h"

namespace vellis::native {
namespace {

struct StyleProperty {
    const char* script_name;
    const char* css_name;
};

constexpr StyleProperty kProperties[] = {
    {"background", "background"},
    {"backgroundColor", "background-color"},
    {"border", "border"},
    {"borderColor", "border-color"},
    {"borderStyle", "border-style"},
    {"borderWidth", "border-width"},
    {"color", "color"},
    {"fontFamily", "font-family"},
    {"fontSize", "font-size"},
    {"margin", "margin"},
    {"overflow", "overflow"},
    {"padding", "padding"},
};

// Keeps a value from ending its own declaration and starting another: "0; color: red" is refused,
// "0 auto" passes. Bytes above 0x7F pass, so font names may be UTF-8, and so does an empty value.
bool IsPlainValue(const std::string& value) {
    for (char c : value) {
        const auto byte = static_cast<unsigned char>(c);
        if (c == ';' || c == '{' || c == '}' || byte < 0x20 || byte == 0x7F) return false;
    }
    return true;
}

}  // namespace

const char* BodyStyle::CssPropertyFor(std::string_view name) {
    for (const StyleProperty& property : kProperties) {
        if (EqualsIgnoringAsciiCase(name, property.script_name)) return property.css_name;
    }
    return nullptr;
}

bool BodyStyle::Set(std::string_view name, const std::string& value) {
    const char* property = CssPropertyFor(name);
    if (property == nullptr || !IsPlainValue(value)) return false;
    // Replaces the earlier value. An empty one stays stored but is left out of Declarations, which
    // is how a property is cleared.
    values_[property] = value;
    return true;
}

std::optional<std::string> BodyStyle::Get(std::string_view name) const {
    const char* property = CssPropertyFor(name);
    if (property == nullptr) return std::nullopt;
    const auto found = values_.find(property);
    return found == values_.end() ? std::string() : found->second;
}

std::string BodyStyle::Declarations() const {
    std::string declarations;
    for (const auto& [property, value] : values_) {
        if (value.empty()) continue;
        if (!declarations.empty()) declarations += "; ";
        declarations += property + ": " + value;
    }
    return declarations;
}

}  // namespace vellis::native
