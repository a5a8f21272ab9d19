// Where a line may end inside text, as Chromium decides it. litehtml lays a
// text out as a row of words and spaces and ends a line only between two of
// them; its own splitting makes a word of every run between spaces (and of
// each Han character), so that "well-known", a run of kana, or a word
// before a closing "。" could not break where browsers break them.
// Here a run between spaces is cut at each break opportunity:
// - between two printable ASCII characters, after "-" and "?" and before
//   an opening bracket after punctuation (the pairs Chromium breaks,
//   measured), never after "/" inside an address;
// - elsewhere, where the Unicode line breaking rules allow (pango's), with
//   small kana and the prolonged sound mark breakable before as any kana,
//   as browsers treat Japanese by default.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace vellis::native {

struct TextPiece {
    std::string text;
    bool space = false;  // one white-space character
};

// The words and white-space characters of the text, in order; every space,
// tab, line feed, carriage return and form feed is a piece of its own, as
// litehtml keeps them.
std::vector<TextPiece> SplitAtBreakOpportunities(std::string_view utf8);

// The same pieces, each given to `each` as it is found (a text node can hold
// a whole page's words).
void ForEachPieceAtBreakOpportunities(std::string_view utf8,
                                      const std::function<void(std::string_view piece, bool space)>& each);

}  // namespace vellis::native
