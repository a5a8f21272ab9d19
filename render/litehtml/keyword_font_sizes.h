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
// wrote it, and given to litehtml in pixels where litehtml's would differ.
#pragma once

#include <optional>
#include <string>

#include <litehtml/litehtml.h>

namespace vellis::native {

class FlowContext;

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

// Before the element's styles are parsed: records its keyword size in the
// context, from its own value as the page wrote it, and gives the
// font-size value in pixels that litehtml must take instead of its own,
// or nothing when litehtml's holds. On a second parse of the styles, the
// first record stands (the page's value may have been replaced).
std::optional<std::string> KeywordFontSize(const litehtml::element& element, const FlowContext& context,
                                           bool is_reparse);

// The same, given to the element's style (its style attribute read first,
// and kept below the size given).
void ApplyKeywordFontSize(litehtml::element& element, litehtml::style& style, const FlowContext& context,
                          bool is_reparse);

}  // namespace vellis::native
