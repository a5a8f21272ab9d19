// What the test process holds, for tests of long runs: its memory and its
// open handles, as the platform counts them.
#pragma once

#include <cstddef>
#include <optional>

namespace vellis::testing {

// Resident bytes (Linux), committed bytes (Windows: what Wine counts).
std::size_t ProcessMemoryBytes();

// Open file descriptors (Linux) or handles (Windows); empty where the
// system does not count them (Wine answers 0).
std::optional<std::size_t> OpenHandles();

}  // namespace vellis::testing
