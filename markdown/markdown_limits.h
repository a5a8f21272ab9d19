// Limits on the Markdown text that discount is given. discount converts a
// quote or a list inside another by calling itself once more for each level
// (about 230 bytes of stack a level on x86-64), frees its blocks and their
// lines by calling itself once for each block and line that follows (16 bytes
// a block, 12 a line), and pairs the marks of two runs of emphasis marks by
// calling itself once a pair (56 bytes a mark): 5,000 nested quotes, 65,000
// paragraphs or 18,000 "*" on either side of a word exhaust a thread of 1 MB.
// The nesting is cut down before discount sees the text, and discount runs on
// a thread with a stack sized for the text's lines and longest run of marks.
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

// Emphasis marks ("*" or "_") in one run: longer ones are no emphasis anyone
// writes, and would need more stack than a 32-bit host can spare.
inline constexpr std::size_t kMaxEmphasisRun = sizeof(void*) >= 8 ? 1000000 : 250000;

// What of a text decides the stack discount needs.
struct MarkdownMeasure {
    std::size_t lines = 0;         // line feeds, and one more for a last line without
    std::size_t emphasis_run = 0;  // the longest run of "*" or of "_"
};
MarkdownMeasure MeasureMarkdown(std::string_view text);

// The text with the quote and list markers beyond kMaxMarkdownNesting at the
// start of each line left out (the line's text stays, in the last level
// kept), and indentation beyond two columns a level cut to that. Empty when
// no line goes beyond. (discount is built without fenced code blocks, so no
// line is code to it but by its indentation.)
std::optional<std::string> KeepMarkdownWithinNesting(std::string_view text);

// The text as far as discount reads it (to the first byte 0xFF) with every
// line that is blank to discount (spaces, tabs, control characters, after
// any quote markers) cut down to its quote markers; empty when nothing
// changes. discount drops a definition term ("=term=") that a blank line of
// four columns or more follows at the end of a block, and loses the memory
// of its lines; the spaces of a blank line show nothing otherwise.
std::optional<std::string> WithBlankLinesEmptied(std::string_view text);

// The stack discount is given for a text: 1 MB for the nesting and whatever
// else it calls, and about twice what it was measured to take for each line
// and each mark of the longest run. At most 251 MB (64 MB in 32-bit modules)
// for texts within the limits.
std::size_t DiscountStackBytes(const MarkdownMeasure& measure);

}  // namespace vellis
