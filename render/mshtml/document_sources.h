// What a document is loaded from: a stream over a copy of the caller's
// bytes, or a file path converted to wide characters.
#pragma once

#include <objidl.h>

#include <cstdint>
#include <vector>

#include "render/mshtml/com_owners.h"

namespace vellis::mshtml {

// A stream over a movable global block holding exactly `length` bytes copied
// from `bytes`; the stream frees the block with its last reference. Null when
// the block or the stream cannot be made.
ComRef<IStream> StreamOverCopy(const void* bytes, uint32_t length);

// The path converted from the ANSI code page, terminator included, in a
// zero-filled buffer of exactly the converted length. Empty on failure.
std::vector<wchar_t> WidePathFromAnsi(const char* path);

}  // namespace vellis::mshtml
