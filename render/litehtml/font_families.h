// Turning a CSS font-family list into the family list handed to pango: each
// name resolved to an installed face, generic families and common faces of
// other systems mapped to the installed faces browsers take for them.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace vellis::native {

// The names of a CSS font-family value, unquoted and trimmed, in order.
std::vector<std::string> SplitFamilyList(std::string_view css_families);

// The family a page gets when it names none: serif faces, except for the
// languages below.
inline constexpr const char* kStandardFamily = "standard";

// What a font must know beyond the font-family value and the whole-pixel
// size litehtml asks for it in, carried in the value as more names that no
// face has (see ElementFonts).
struct FontFacts {
    std::string language;  // of the content, lower case; empty for none
    double size_px = 0;    // the size as browsers keep it, fractional; 0 for litehtml's
};

// The value with the facts in place of any it carried, and the facts it
// carries.
std::string WithFacts(std::string_view css_families, const FontFacts& facts);
FontFacts FactsOf(std::string_view css_families);

// The faces Chromium takes for the generic families in the text of a
// language with faces of its own (Chinese, Japanese, Korean); an empty one
// leaves the generic's usual face.
struct LanguageFaces {
    std::string standard;
    std::string serif;
    std::string sans_serif;
    std::string monospace;
};

class FontFamilyResolver {
public:
    // `installed`: the family names that the font map offers;
    // `monospace`: the family fontconfig gives for "monospace", which
    // browsers draw monospace text in (empty: pass the name on).
    explicit FontFamilyResolver(const std::vector<std::string>& installed, std::string monospace = {});

    // A comma-separated list of installed families for
    // pango_font_description_set_family(); never empty. Names that are not
    // installed are dropped; a list without a generic family ends with the
    // standard (serif) face. `language`: the faces of the content's
    // language, if it has its own.
    std::string Resolve(std::string_view css_families, const LanguageFaces* language = nullptr) const;

private:
    // The installed spelling of a family name, or empty.
    std::string Installed(std::string_view name) const;
    // The first installed one of `count` faces (a null face ends the list), or empty.
    std::string FirstInstalled(const char* const* faces, std::size_t count) const;

    std::vector<std::string> installed_;
    std::string monospace_;
};

}  // namespace vellis::native
