/*
 * Maps the block functions directly onto the Windows local heap.
 */
#include <windows.h>

#include "platform/local_memory.h"

namespace vellis::platform {

// A moveable block is a handle, not an address: lock it to reach its bytes, and pair each lock
// with an unlock.
LocalMemory AllocateLocalMemory(std::size_t size) { return LocalAlloc(LMEM_MOVEABLE, size); }
void* LockLocalMemory(LocalMemory block) { return LocalLock(static_cast<HLOCAL>(block)); }
void UnlockLocalMemory(LocalMemory block) { LocalUnlock(static_cast<HLOCAL>(block)); }
void FreeLocalMemory(LocalMemory block) { LocalFree(static_cast<HLOCAL>(block)); }
std::size_t LocalMemorySize(LocalMemory block) { return LocalSize(static_cast<HLOCAL>(block)); }

}  // namespace vellis::platform
