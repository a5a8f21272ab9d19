/*
 * Prepares the two inputs a document can load from. Bytes are copied into global memory that
 * passes to a stream, so the caller's buffer need not outlive the call; a path becomes a
 * terminated wide string.
 */
#include "render/mshtml/document_sources.h"

#include <windows.h>
#include <ole2.h>

#include <cstring>

#include "render/mshtml/com_owners.h"

namespace vellis::mshtml {

ComRef<IStream> StreamOverCopy(const void* bytes, uint32_t length) {
    UniqueGlobal block(GlobalAlloc(GMEM_MOVEABLE, length));
    if (!block) return {};
    // A movable block of zero bytes has no memory to lock, so GlobalLock would return null and an
    // empty document would fail here.
    if (length > 0) {
        void* copy = GlobalLock(block.get());
        if (copy == nullptr) return {};
        std::memcpy(copy, bytes, length);
        GlobalUnlock(block.get());
    }
    ComRef<IStream> stream;
    if (FAILED(CreateStreamOnHGlobal(block.get(), TRUE, stream.put()))) return {};
    // Given up only after success; on the earlier returns the owner still frees the block.
    block.release();  // the stream owns it now
    // The stream starts at the block's size, which the heap may round up.
    ULARGE_INTEGER size;
    size.QuadPart = length;
    if (FAILED(stream->SetSize(size))) return {};
    return stream;
}

std::vector<wchar_t> WidePathOf(const platform::FilePath& path) {
    const std::u16string wide = platform::WideName(path);
    if (wide.empty()) return {};
    std::vector<wchar_t> terminated(wide.begin(), wide.end());
    terminated.push_back(L'\0');
    return terminated;
}

}  // namespace vellis::mshtml
