// text-align by direction. litehtml 0.6 knows left, right, center and
// justify only, and always aligns left by default; CSS's initial value is
// start, which is right in right-to-left blocks, and end is the opposite
// side. After parsing, every element whose alignment comes from start or end
// (given or inherited) gets the side its own direction makes of it.
#pragma once

#include <litehtml/litehtml.h>

namespace vellis::native {

void AlignByDirection(const litehtml::element::ptr& root);

}  // namespace vellis::native
