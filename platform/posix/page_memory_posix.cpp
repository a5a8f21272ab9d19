#include <malloc.h>
#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>

#include "platform/page_memory.h"

namespace vellis::platform {
namespace {

// Smaller buffers come from the heap: a mapping of their own would cost more
// than it saves.
constexpr std::size_t kMappedFrom = std::size_t{2} << 20;

}  // namespace

// The size of a huge page on the systems that have them; mappings start on
// such a boundary, so that no part of the buffer before its first huge page
// is left to small pages (up to 2 MB of faults a page at a time).
constexpr std::uintptr_t kHugePageBytes = std::uintptr_t{2} << 20;

void* AllocatePageMemory(std::size_t size) {
    if (size < kMappedFrom) return std::malloc(size == 0 ? 1 : size);
    if (size > SIZE_MAX - kHugePageBytes) return nullptr;
    const std::size_t mapped = size + kHugePageBytes;
    void* memory = mmap(nullptr, mapped, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (memory == MAP_FAILED) return nullptr;
    const auto start = reinterpret_cast<std::uintptr_t>(memory);
    const std::uintptr_t aligned = (start + kHugePageBytes - 1) & ~(kHugePageBytes - 1);
    const std::uintptr_t page = static_cast<std::uintptr_t>(sysconf(_SC_PAGESIZE));
    const std::uintptr_t end = (aligned + size + page - 1) & ~(page - 1);
    // The parts before and after the aligned buffer go back at once.
    if (aligned > start) munmap(memory, aligned - start);
    if (start + mapped > end) munmap(reinterpret_cast<void*>(end), start + mapped - end);
    // Only a hint: systems without transparent huge pages keep small ones.
    madvise(reinterpret_cast<void*>(aligned), size, MADV_HUGEPAGE);
    return reinterpret_cast<void*>(aligned);
}

void FreePageMemory(void* memory, std::size_t size) {
    if (memory == nullptr) return;
    if (size < kMappedFrom) {
        std::free(memory);
    } else {
        munmap(memory, size);
    }
}

void PopulatePageMemory(void* memory, std::size_t size) {
#ifdef MADV_POPULATE_WRITE
    // The request takes whole pages: a part of a page at either end is left
    // to fault in as it is written.
    const std::uintptr_t page = static_cast<std::uintptr_t>(sysconf(_SC_PAGESIZE));
    const auto start = reinterpret_cast<std::uintptr_t>(memory);
    const std::uintptr_t first = (start + page - 1) & ~(page - 1);
    const std::uintptr_t end = (start + size) & ~(page - 1);
    // A huge page at a time: the request holds the process's memory map
    // while it runs, and other threads' mappings (the heap's growth among
    // them) wait for it. Kernels without the request refuse it; the pages
    // then fault in as they are written.
    for (std::uintptr_t at = first; at < end; at += kHugePageBytes) {
        const std::uintptr_t piece = std::min<std::uintptr_t>(end - at, kHugePageBytes);
        if (madvise(reinterpret_cast<void*>(at), piece, MADV_POPULATE_WRITE) != 0) return;
    }
#else
    static_cast<void>(memory);
    static_cast<void>(size);
#endif
}

void ReturnFreedMemory() { malloc_trim(0); }

}  // namespace vellis::platform
