/*
 * Swaps nothing and reports 0, which leaves every pixel to the caller.
 */
#include "tools/vellis/byte_swap.h"

namespace vellis::cli {

std::size_t SwapInVectors(const uint8_t*, uint8_t*, std::size_t) { return 0; }

}  // namespace vellis::cli
