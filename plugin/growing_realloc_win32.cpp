// realloc for the module, in place of the C runtime's (the module is linked
// with --wrap=realloc). discount grows its output a little at a time, and the
// Windows heap moves a large block to grow it: its own realloc copies the
// whole text each time, so a 20 MB page took 29 s to convert under Wine and
// a 50 MB one three minutes. Growing blocks are given half as much room again
// as they hold, so that the copies add up to a few times the text.
#include <malloc.h>

#include <cstddef>

extern "C" void* __real_realloc(void* block, std::size_t size);

extern "C" void* __wrap_realloc(void* block, std::size_t size) {
    if (block == nullptr || size == 0) return __real_realloc(block, size);
    const std::size_t held = _msize(block);
    if (size <= held && size >= held / 2) return block;
    if (size <= held) return __real_realloc(block, size);
    std::size_t grown = held + held / 2;
    if (grown < size) grown = size;
    void* moved = __real_realloc(block, grown);
    return moved != nullptr ? moved : __real_realloc(block, size);
}
