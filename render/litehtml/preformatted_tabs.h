// Tab stops for preformatted text: litehtml draws a tab in <pre> as one
// glyph, so tabs there are turned into spaces up to the next multiple of
// eight columns before the page is parsed.
#pragma once

#include <string>
#include <string_view>

namespace vellis::native {

inline constexpr int kTabStopColumns = 8;

// The HTML text with every tab inside <pre> elements replaced by spaces.
// Columns count characters of the element's text: tags count nothing, an
// entity or a UTF-8 character counts one, a newline or <br> starts a line.
std::string ExpandTabsInPreformattedText(std::string_view html);

}  // namespace vellis::native
