// Preformatted text made ready for litehtml before the page is parsed:
// - tab stops: litehtml draws a tab in <pre> as one glyph, so tabs there
//   are turned into spaces up to the next multiple of eight columns;
// - a leading newline: litehtml starts no line for a newline that comes
//   before any other text of the element, where browsers show an empty
//   line (all but one directly after the <pre> tag, which the parser
//   drops), so such a newline is doubled.
#pragma once

#include <string>
#include <string_view>

namespace vellis::native {

inline constexpr int kTabStopColumns = 8;

// The HTML text with every tab inside <pre> elements replaced by spaces.
// Columns count characters of the element's text: tags count nothing, an
// entity or a UTF-8 character counts one, a newline or <br> starts a line.
std::string PreparePreformattedText(std::string_view html);

}  // namespace vellis::native
