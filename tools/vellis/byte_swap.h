// Three-byte pixels with their first and third bytes exchanged: rows of BGR
// pixels made RGB (and back), the one conversion the PNG writer makes of
// every row.
#pragma once

#include <cstddef>
#include <cstdint>

namespace vellis::cli {

// `in` and `out` hold 3 x `pixels` bytes each and do not overlap.
void SwapRedAndBlue(const uint8_t* in, uint8_t* out, std::size_t pixels);

// The leading pixels that the processor's vector instructions swap, several
// at a time: how many were done, 0 where there are no such instructions
// (byte_swap_x86.cpp, byte_swap_none.cpp).
std::size_t SwapInVectors(const uint8_t* in, uint8_t* out, std::size_t pixels);

}  // namespace vellis::cli
