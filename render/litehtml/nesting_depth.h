// How deeply a page's elements nest, as the HTML parser builds its tree.
// litehtml walks the tree recursively (an inherited style property asks
// every ancestor in turn), so a page nested thousands deep would exhaust
// the stack; such pages are refused before litehtml sees them.
#pragma once

#include <cstddef>
#include <string>

namespace vellis::native {

// Deeper than any page written by hand or made from Markdown; browsers
// themselves stop nesting at a few hundred levels.
inline constexpr std::size_t kMaxElementNesting = 1000;

// The depth of the deepest element of the UTF-8 page (1 for <html> alone).
std::size_t ElementNestingDepth(const std::string& utf8);

}  // namespace vellis::native
