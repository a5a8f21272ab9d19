// A request's source for bytes held in memory, as a host hands a file it has
// read: the text's address, its size and the memory-input flag.
#pragma once

#include <cstdint>
#include <string>

#include "base/host_interface.h"

namespace vellis::testing {

// Valid while `bytes` lives and is not changed.
inline PictureSource MemorySource(const std::string& bytes) {
    return PictureSource{bytes.data(), static_cast<intptr_t>(bytes.size()), 1};
}

}  // namespace vellis::testing
