// Flex and grid containers. litehtml 0.6 knows neither display value and
// lays such a container out inline, which drops its vertical margins and
// paddings and breaks its background into line boxes. After parsing, a flex
// or grid container becomes a block (an inline one an inline block): its
// items then stack one below the other, each whole, none overlapping, with
// the container's row gap between them.
#pragma once

#include <string_view>

#include <litehtml/litehtml.h>

namespace vellis::native {

// False when the text names neither display value.
bool MayUseFlexOrGrid(std::string_view text);

void StackFlexAndGridItems(const litehtml::element::ptr& root);

}  // namespace vellis::native
