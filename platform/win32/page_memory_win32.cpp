#include <cstdlib>

#include "platform/page_memory.h"

namespace vellis::platform {

void* AllocatePageMemory(std::size_t size) { return std::malloc(size == 0 ? 1 : size); }

void FreePageMemory(void* memory, std::size_t) { std::free(memory); }

void ReturnFreedMemory() {}

}  // namespace vellis::platform
