// The passes the PNG writer makes over every row besides deflate's: red and
// blue swapped (BGR rows made RGB, and back) and the stream's Adler-32
// checksum, with the processor's vector instructions where it has them.
#pragma once

#include <cstddef>
#include <cstdint>

namespace vellis::cli {

// Three-byte pixels with their first and third bytes exchanged. `in` and
// `out` hold 3 x `pixels` bytes each and do not overlap.
void SwapRedAndBlue(const uint8_t* in, uint8_t* out, std::size_t pixels);

// The vector forms (row_vectors_x86.cpp, row_vectors_none.cpp) each do a
// leading part of their work and say how much: none where the processor
// has no such instructions.
// The leading pixels swapped; how many.
std::size_t SwapInVectors(const uint8_t* in, uint8_t* out, std::size_t pixels);
// `adler` (zlib's Adler-32) carried over the leading bytes of `data`; how
// many. zlib's adler32 then takes the rest.
std::size_t ChecksumInVectors(uint32_t& adler, const uint8_t* data, std::size_t size);

}  // namespace vellis::cli
