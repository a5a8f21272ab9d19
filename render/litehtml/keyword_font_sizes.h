// Font sizes that come from the size keywords. Browsers keep a size that
// comes from a keyword (medium, the page's default, or large and the like)
// and the em and per-cent factors on it as such, and the keywords stand
// for smaller sizes in the generic monospace family alone (13 pixels for
// medium, where other text is 16): `font-family: monospace` on any element
// makes its text 13 pixels, its serif child is 16 again, a monospace
// element in a heading of 1.5em is 19.5, and a page that says
// `font-size: 14px` keeps 14 in monospace too. litehtml takes every size
// from its parent's. Each element's size is worked out here from the
// keyword, factor and family it inherits and its own font-size as the page
// wrote it (see ElementFonts).
#pragma once

#include <optional>
#include <string>

#include <litehtml/litehtml.h>

namespace vellis::native {

// Whether the CSS font-family value is "monospace" and nothing else (a
// language it carries aside).
bool IsGenericMonospaceOnly(const char* families);

// A size that comes from a keyword: the keyword's place in
// xx-small .. xx-large, times a factor.
struct KeywordSize {
    int keyword = 3;  // medium
    double factor = 1;
};

// The element's size, given its own font-size value (null: inherited) and
// its parent's; nothing when a length of another kind sets it.
std::optional<KeywordSize> KeywordSizeOf(const char* own_value, const std::optional<KeywordSize>& parent);

// The keyword size in pixels, in the monospace family or in any other.
double KeywordPixels(const KeywordSize& size, bool monospace);

// The size litehtml makes of the element's own font-size value (null:
// inherited) from its parent's whole-pixel size.
double LitehtmlFontSize(const char* own_value, int parent_size);

}  // namespace vellis::native
