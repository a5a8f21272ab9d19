/*
 * Swaps a row in two parts, the vector form first and a byte loop for the rest.
 */
#include "tools/vellis/row_vectors.h"

namespace vellis::cli {

void SwapRedAndBlue(const uint8_t* in, uint8_t* out, std::size_t pixels) {
    const std::size_t done = SwapInVectors(in, out, pixels);
    // Counts in bytes: with 5 of 7 pixels done, it runs from byte 15 up to 21.
    for (std::size_t x = 3 * done; x < 3 * pixels; x += 3) {
        out[x] = in[x + 2], out[x + 1] = in[x + 1], out[x + 2] = in[x];
    }
}

}  // namespace vellis::cli
