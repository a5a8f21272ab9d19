// The PNG writer's vector checksum against zlib's own Adler-32, at every
// length around the vectors' steps and reductions, from any starting value.
// (The swap of red and blue is checked through the DIB's rows.)
#include "tools/vellis/row_vectors.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <random>
#include <vector>

namespace vellis::cli {
namespace {

uint32_t Checksum(uint32_t adler, const std::vector<uint8_t>& data) {
    const std::size_t done = ChecksumInVectors(adler, data.data(), data.size());
    EXPECT_LE(done, data.size());
    return static_cast<uint32_t>(adler32_z(adler, data.data() + done, data.size() - done));
}

TEST(RowVectors, ChecksumMatchesZlib) {
    std::mt19937 random(14);
    struct Case {
        const char* name;
        bool all_255;  // the largest sums
        uint32_t start;
    } cases[] = {{"random bytes from 1", false, 1},
                 {"bytes of 255 from 1", true, 1},
                 {"random bytes from near the modulus", false, 65520u << 16 | 65520u},
                 {"bytes of 255 from near the modulus", true, 65520u << 16 | 65520u}};
    std::vector<std::size_t> sizes;
    for (std::size_t size = 0; size <= 100; ++size) sizes.push_back(size);
    for (const std::size_t around : {5536, 5552, 11072, 65536, 732672}) {
        for (std::size_t size = around - 33; size <= around + 33; ++size) sizes.push_back(size);
    }
    for (const Case& c : cases) {
        for (const std::size_t size : sizes) {
            std::vector<uint8_t> data(size, 255);
            if (!c.all_255) {
                for (uint8_t& byte : data) byte = static_cast<uint8_t>(random());
            }
            ASSERT_EQ(Checksum(c.start, data), adler32_z(c.start, data.data(), data.size()))
                << c.name << ", " << size << " bytes";
        }
    }
}

}  // namespace
}  // namespace vellis::cli
