#include "render/litehtml/content_language.h"

#include <string>

#include "base/text_helpers.h"
#include "render/litehtml/font_families.h"

namespace vellis::native {
namespace {

// A lang attribute's value as the fonts take it: lower case, trimmed;
// empty for English, whose faces are the default ones, and for an empty
// value, which says the language is unknown.
std::string LanguageTag(const char* value) {
    std::string tag = AsciiLowered(Trimmed(value));
    for (char& c : tag) {
        if (c == '_') c = '-';
    }
    if (tag == "en" || tag.compare(0, 3, "en-") == 0) return {};
    return tag;
}

bool Mark(const litehtml::element::ptr& element, const std::string& inherited) {
    const char* own = element->get_attr("lang");
    const std::string language = own != nullptr ? LanguageTag(own) : inherited;
    bool changed = false;
    if (element->get_display() != litehtml::display_inline_text && !element->is_comment()) {
        const char* families = element->get_style_property("font-family", true, kStandardFamily);
        const std::string current = families != nullptr ? families : kStandardFamily;
        if (LanguageOf(current) != language) {
            // Above the element's own style attribute, which is read again with its styles.
            element->add_style("font-family: " + WithLanguage(current, language) + " !important", "");
            changed = true;
        }
    }
    for (std::size_t i = 0; i < element->get_children_count(); ++i) {
        changed = Mark(element->get_child(static_cast<int>(i)), language) || changed;
    }
    return changed;
}

}  // namespace

bool MayNameLanguages(std::string_view utf8) {
    for (std::size_t at = utf8.find("lang"); at != std::string_view::npos; at = utf8.find("lang", at + 4)) {
        std::size_t after = at + 4;
        while (after < utf8.size() && IsAsciiSpace(utf8[after])) ++after;
        if (after < utf8.size() && utf8[after] == '=') return true;
    }
    return false;
}

bool MarkContentLanguages(const litehtml::element::ptr& root) { return root && Mark(root, {}); }

void ParseStylesAgain(const litehtml::element::ptr& element) {
    // litehtml parses an element's styles again without its children's.
    element->parse_styles(true);
    for (std::size_t i = 0; i < element->get_children_count(); ++i) {
        ParseStylesAgain(element->get_child(static_cast<int>(i)));
    }
}

}  // namespace vellis::native
