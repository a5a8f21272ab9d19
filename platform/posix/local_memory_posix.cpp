// Movable blocks for platforms without them: a handle names a small record
// that holds the block's size, its lock count and its bytes, which are page
// memory (pictures are large and written once). The host frees blocks
// through FreeLocalMemory of the same layer.
#include <cstdlib>

#include "platform/local_memory.h"
#include "platform/page_memory.h"

namespace vellis::platform {
namespace {

struct BlockRecord {
    std::size_t size;
    unsigned lock_count;
    void* bytes;
};

BlockRecord* Record(LocalMemory block) { return static_cast<BlockRecord*>(block); }

}  // namespace

LocalMemory AllocateLocalMemory(std::size_t size) {
    void* bytes = AllocatePageMemory(size);
    if (!bytes) return nullptr;
    auto* record = static_cast<BlockRecord*>(std::malloc(sizeof(BlockRecord)));
    if (!record) {
        FreePageMemory(bytes, size);
        return nullptr;
    }
    *record = BlockRecord{size, 0, bytes};
    return record;
}

void* LockLocalMemory(LocalMemory block) {
    if (!block) return nullptr;
    ++Record(block)->lock_count;
    return Record(block)->bytes;
}

void UnlockLocalMemory(LocalMemory block) {
    if (block && Record(block)->lock_count > 0) --Record(block)->lock_count;
}

void FreeLocalMemory(LocalMemory block) {
    if (!block) return;
    FreePageMemory(Record(block)->bytes, Record(block)->size);
    std::free(block);
}

std::size_t LocalMemorySize(LocalMemory block) { return block ? Record(block)->size : 0; }

}  // namespace vellis::platform
