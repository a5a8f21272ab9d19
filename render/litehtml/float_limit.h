// A limit on the floats of a page. litehtml places each float against the
// floats before it, and each line beside them against all of them: 3,000
// floats take a third of a second, 10,000 six seconds, 100,000 do not end.
// After parsing, the floats beyond the limit stop floating and are laid out
// in the flow, as they would be without their float property.
#pragma once

#include <cstddef>

#include <litehtml/litehtml.h>

namespace vellis::native {

// 2,000 floats lay out within a quarter of a second.
inline constexpr std::size_t kMaxFloats = 2000;

// The number of floats found, whether or not they were stopped.
std::size_t KeepFloatsWithinLimit(const litehtml::element::ptr& root, std::size_t limit = kMaxFloats);

}  // namespace vellis::native
