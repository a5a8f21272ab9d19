#include <malloc.h>
#include <sys/mman.h>

#include <cstdlib>

#include "platform/page_memory.h"

namespace vellis::platform {
namespace {

// Smaller buffers come from the heap: a mapping of their own would cost more
// than it saves.
constexpr std::size_t kMappedFrom = std::size_t{2} << 20;

}  // namespace

void* AllocatePageMemory(std::size_t size) {
    if (size < kMappedFrom) return std::malloc(size == 0 ? 1 : size);
    void* memory = mmap(nullptr, size, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (memory == MAP_FAILED) return nullptr;
    // Only a hint: systems without transparent huge pages keep small ones.
    madvise(memory, size, MADV_HUGEPAGE);
    return memory;
}

void FreePageMemory(void* memory, std::size_t size) {
    if (memory == nullptr) return;
    if (size < kMappedFrom) {
        std::free(memory);
    } else {
        munmap(memory, size);
    }
}

void ReturnFreedMemory() { malloc_trim(0); }

}  // namespace vellis::platform
