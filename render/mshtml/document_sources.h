// What a document is loaded from: a stream over a copy of the caller's
// bytes, or a file path in wide characters.
#pragma once

#include <objidl.h>

#include <cstdint>
#include <vector>

#include "platform/file_path.h"
#include "render/mshtml/com_owners.h"

namespace vellis::mshtml {

// A stream over a movable global block holding exactly `length` bytes copied
// from `bytes`; the stream frees the block with its last reference. Null when
// the block or the stream cannot be made.
ComRef<IStream> StreamOverCopy(const void* bytes, uint32_t length);

// The path in wide characters, terminator included: a wide name as it is, a
// narrow one converted from the ANSI code page. Empty for an empty name or
// one that does not convert.
std::vector<wchar_t> WidePathOf(const platform::FilePath& path);

}  // namespace vellis::mshtml
