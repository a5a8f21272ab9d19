/*
 * Reports nothing done, which leaves every pixel and checksum byte to the callers' scalar code.
 */
#include "tools/vellis/row_vectors.h"

namespace vellis::cli {

std::size_t SwapInVectors(const uint8_t*, uint8_t*, std::size_t) { return 0; }

std::size_t ChecksumInVectors(uint32_t&, const uint8_t*, std::size_t) { return 0; }

}  // namespace vellis::cli
