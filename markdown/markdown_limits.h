// Limits on the Markdown text that discount is given. discount converts a
// quote or a list inside another by calling itself once more for each level
// (about 230 bytes of stack a level on x86-64), and frees its blocks and
// their lines by calling itself once for each block and line that follows
// (16 bytes a block, 12 a line): 5,000 nested quotes or 65,000 paragraphs
// exhaust a thread of 1 MB. The nesting is cut down before discount sees the
// text, and discount runs on a thread with a stack sized for the text's lines.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace vellis {

// Quote and list markers that one line opens: far beyond what documents
// nest, and small for any stack (30 KB of discount's on x86-64), and its page
// then nests within the HTML engine's limits.
inline constexpr std::size_t kMaxMarkdownNesting = 128;

// Lines of Markdown text taken: more can never make a picture within the
// picture budget, and discount's own records of them would take more memory
// than a host has to spare (200 bytes and more a line).
inline constexpr std::size_t kMaxMarkdownLines = sizeof(void*) >= 8 ? 4000000 : 1000000;

// The text with the quote and list markers beyond kMaxMarkdownNesting at the
// start of each line left out (the line's text stays, in the last level
// kept), and indentation beyond two columns a level cut to that; lines inside
// fenced code are kept as they are. Empty when no line goes beyond.
std::optional<std::string> KeepMarkdownWithinNesting(std::string_view text);

// The lines of the text: its line feeds, and one more for a last line without.
std::size_t CountLines(std::string_view text);

// The stack discount is given for a text of that many lines: 1 MB for the
// nesting and whatever else it calls, and twice what it was measured to take
// a line.
std::size_t DiscountStackBytes(std::size_t lines);

}  // namespace vellis
