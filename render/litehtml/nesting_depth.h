// How deeply a page's elements nest, as the HTML parser builds its tree.
// litehtml walks the tree recursively (an inherited style property asks
// every ancestor in turn), so a page nested thousands deep would exhaust
// the stack. The structure limits cut deeper pages down before this is
// asked; a page that the tree builder still makes deeper is refused.
#pragma once

#include <cstddef>
#include <string>

namespace vellis::native {

// Five times the depth that the structure limits keep, and half what
// litehtml takes on a thread of 1 MB.
inline constexpr std::size_t kMaxElementNesting = 1000;

// The depth of the deepest element of the UTF-8 page (1 for <html> alone).
std::size_t ElementNestingDepth(const std::string& utf8);

}  // namespace vellis::native
