// SSSE3 forms, on the processors that have it (nearly every x86 processor
// made since 2008).
#include <immintrin.h>

#include <algorithm>

#include "tools/vellis/row_vectors.h"

namespace vellis::cli {
namespace {

bool HasShuffles() {
    static const bool has = __builtin_cpu_supports("ssse3");
    return has;
}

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

__attribute__((target("ssse3"))) uint64_t SumOfLanes(__m128i lanes) {
    alignas(16) uint32_t values[4];
    _mm_store_si128(reinterpret_cast<__m128i*>(values), lanes);
    return uint64_t{values[0]} + values[1] + values[2] + values[3];
}

constexpr uint64_t kAdlerModulus = 65521;
// Steps of 32 bytes between reductions of the two sums: over this many,
// every 32-bit lane stays below 2^26 even for bytes of 255.
constexpr std::size_t kStepsBetweenReductions = 173;

// Adler-32 over steps of 32 bytes. A step adds its bytes to the first sum
// (s1), and to the second (s2) 32 times s1 as it was before the step plus
// each byte weighted by how many of the step's bytes, itself included, are
// left from it (32 for the first, 1 for the last). The lanes keep the
// steps' byte sums, the running total of those sums before each step, and
// the weighted sums; the two sums are reduced modulo 65521 after each run.
__attribute__((target("ssse3"))) std::size_t ChecksumByShuffles(uint32_t& adler, const uint8_t* data,
                                                                std::size_t size) {
    const __m128i first_weights = _mm_setr_epi8(32, 31, 30, 29, 28, 27, 26, 25, 24, 23, 22, 21, 20, 19, 18, 17);
    const __m128i second_weights = _mm_setr_epi8(16, 15, 14, 13, 12, 11, 10, 9, 8, 7, 6, 5, 4, 3, 2, 1);
    const __m128i ones = _mm_set1_epi16(1);
    const __m128i zero = _mm_setzero_si128();
    uint64_t s1 = adler & 0xFFFF, s2 = adler >> 16;
    std::size_t done = 0;
    while (size - done >= 32) {
        const std::size_t steps = std::min((size - done) / 32, kStepsBetweenReductions);
        __m128i sums = zero, sums_before = zero, weighted = zero;
        for (std::size_t step = 0; step < steps; ++step, done += 32) {
            const __m128i first = _mm_loadu_si128(reinterpret_cast<const __m128i*>(data + done));
            const __m128i second = _mm_loadu_si128(reinterpret_cast<const __m128i*>(data + done + 16));
            sums_before = _mm_add_epi32(sums_before, sums);
            sums = _mm_add_epi32(sums, _mm_add_epi32(_mm_sad_epu8(first, zero), _mm_sad_epu8(second, zero)));
            weighted = _mm_add_epi32(weighted, _mm_madd_epi16(_mm_maddubs_epi16(first, first_weights), ones));
            weighted = _mm_add_epi32(weighted, _mm_madd_epi16(_mm_maddubs_epi16(second, second_weights), ones));
        }
        s2 = (s2 + 32 * steps * s1 + 32 * SumOfLanes(sums_before) + SumOfLanes(weighted)) % kAdlerModulus;
        s1 = (s1 + SumOfLanes(sums)) % kAdlerModulus;
    }
    adler = static_cast<uint32_t>(s2 << 16 | s1);
    return done;
}

}  // namespace

std::size_t SwapInVectors(const uint8_t* in, uint8_t* out, std::size_t pixels) {
    return HasShuffles() ? SwapByShuffles(in, out, pixels) : 0;
}

std::size_t ChecksumInVectors(uint32_t& adler, const uint8_t* data, std::size_t size) {
    return HasShuffles() ? ChecksumByShuffles(adler, data, size) : 0;
}

}  // namespace vellis::cli
