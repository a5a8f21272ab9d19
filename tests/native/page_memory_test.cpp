#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>

#include "platform/page_memory.h"

namespace vellis::platform {
namespace {

std::uint8_t PatternAt(std::size_t i) { return static_cast<std::uint8_t>(i * 31 + 7); }

TEST(PageMemory, PopulatingKeepsWhatThePagesHold) {
    // A buffer from the heap and one mapped of its own; the range populated
    // starts and ends inside a page, and only part of it was written.
    for (const std::size_t size : {std::size_t{100} << 10, std::size_t{6} << 20}) {
        const PageBuffer buffer(size);
        ASSERT_TRUE(buffer) << size;
        const std::size_t written = size / 3;
        for (std::size_t i = 0; i < written; ++i) buffer.bytes()[i] = PatternAt(i);
        PopulatePageMemory(buffer.bytes() + 100, size - 300);
        PopulatePageMemory(nullptr, 0);
        for (std::size_t i = 0; i < written; ++i) {
            ASSERT_EQ(buffer.bytes()[i], PatternAt(i)) << "byte " << i << " of " << size;
        }
        for (std::size_t i = written; i < size; ++i) buffer.bytes()[i] = PatternAt(i);
        for (std::size_t i = written; i < size; ++i) {
            ASSERT_EQ(buffer.bytes()[i], PatternAt(i)) << "byte " << i << " of " << size;
        }
    }
}

}  // namespace
}  // namespace vellis::platform
