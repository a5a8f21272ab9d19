// Movable local memory, the blocks in which pictures are handed to the host
// (LocalAlloc with LMEM_MOVEABLE, LocalLock, LocalUnlock, LocalFree).
#pragma once

#include <cstddef>

namespace vellis::platform {

using LocalMemory = void*;

// Null when the block cannot be had. Contents are not zero-filled.
LocalMemory AllocateLocalMemory(std::size_t size);
void* LockLocalMemory(LocalMemory block);
void UnlockLocalMemory(LocalMemory block);
void FreeLocalMemory(LocalMemory block);
std::size_t LocalMemorySize(LocalMemory block);

}  // namespace vellis::platform
