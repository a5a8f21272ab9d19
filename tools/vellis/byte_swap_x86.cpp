// Five pixels at a time with one SSSE3 byte shuffle, on the processors that
// have it (nearly every x86 processor made since 2008).
#include <immintrin.h>

#include "tools/vellis/byte_swap.h"

namespace vellis::cli {
namespace {

// Sixteen bytes in, the first fifteen (five pixels) swapped and the
// sixteenth copied; each step advances by fifteen, so that the next one
// overwrites that byte, and no step reads or writes past the row.
__attribute__((target("ssse3"))) std::size_t SwapByShuffles(const uint8_t* in, uint8_t* out, std::size_t pixels) {
    const __m128i order = _mm_setr_epi8(2, 1, 0, 5, 4, 3, 8, 7, 6, 11, 10, 9, 14, 13, 12, 15);
    const std::size_t bytes = 3 * pixels;
    std::size_t x = 0;
    for (; x + 16 <= bytes; x += 15) {
        const __m128i five = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in + x));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + x), _mm_shuffle_epi8(five, order));
    }
    return x / 3;
}

}  // namespace

std::size_t SwapInVectors(const uint8_t* in, uint8_t* out, std::size_t pixels) {
    static const bool has_shuffles = __builtin_cpu_supports("ssse3");
    return has_shuffles ? SwapByShuffles(in, out, pixels) : 0;
}

}  // namespace vellis::cli
