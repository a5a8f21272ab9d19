// Movable local memory, the blocks in which pictures are handed to the host
// (LocalAlloc with LMEM_MOVEABLE, LocalLock, LocalUnlock, LocalFree).
#pragma once

#include <cstddef>

#include "base/unique_handle.h"

namespace vellis::platform {

using LocalMemory = void*;

// Null when the block cannot be had. Contents are not zero-filled.
LocalMemory AllocateLocalMemory(std::size_t size);
void* LockLocalMemory(LocalMemory block);
void UnlockLocalMemory(LocalMemory block);
void FreeLocalMemory(LocalMemory block);  // null is ignored
std::size_t LocalMemorySize(LocalMemory block);

struct LocalMemoryCloser {
    void operator()(LocalMemory block) const { FreeLocalMemory(block); }
};

// Owner of one block: freed unless handed over with release().
using LocalBlock = UniqueHandle<LocalMemory, LocalMemoryCloser>;

// Keeps a block locked for its own lifetime.
class LocalBlockLock {
public:
    explicit LocalBlockLock(LocalMemory block) : block_(block), bytes_(LockLocalMemory(block)) {}
    ~LocalBlockLock() { Unlock(); }
    void Unlock() {
        if (bytes_) UnlockLocalMemory(block_);
        bytes_ = nullptr;
    }
    LocalBlockLock(const LocalBlockLock&) = delete;
    LocalBlockLock& operator=(const LocalBlockLock&) = delete;

    void* bytes() const { return bytes_; }

private:
    LocalMemory block_;
    void* bytes_;
};

}  // namespace vellis::platform
