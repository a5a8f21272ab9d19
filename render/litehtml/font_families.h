// Turning a CSS font-family list into the family list handed to pango: each
// name resolved to an installed face, generic families and common faces of
// other systems mapped to installed equivalents, CJK faces kept as fallbacks.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace vellis::native {

// The names of a CSS font-family value, unquoted and trimmed, in order.
std::vector<std::string> SplitFamilyList(std::string_view css_families);

class FontFamilyResolver {
public:
    // `installed`: the family names that the font map offers;
    // `monospace`: the family fontconfig gives for "monospace", which
    // browsers draw monospace text in (empty: pass the name on).
    explicit FontFamilyResolver(const std::vector<std::string>& installed, std::string monospace = {});

    // A comma-separated list of installed families for
    // pango_font_description_set_family(); never empty. Names that are not
    // installed are dropped; a list without a generic family ends with the
    // default (serif) faces.
    std::string Resolve(std::string_view css_families) const;

private:
    // The installed spelling of a family name, or empty.
    std::string Installed(std::string_view name) const;
    // Appends the installed ones of `count` faces (a null face ends the list).
    void AppendInstalled(const char* const* faces, std::size_t count, std::vector<std::string>& out) const;

    std::vector<std::string> installed_;
    std::string monospace_;
};

}  // namespace vellis::native
