#include <cstdlib>

#include "platform/page_memory.h"

namespace vellis::platform {

void* AllocatePageMemory(std::size_t size) { return std::malloc(size == 0 ? 1 : size); }

void FreePageMemory(void* memory, std::size_t) { std::free(memory); }

// The heap's pages fault in as they are written.
void PopulatePageMemory(void*, std::size_t) {}

void ReturnFreedMemory() {}

}  // namespace vellis::platform
