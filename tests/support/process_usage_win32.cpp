/*
 * Asks Windows for the process's committed memory, with 0 for a failed query, and for its handle
 * count, with a failure or 0 reported as empty.
 */
#include <windows.h>
#include <psapi.h>

#include "tests/support/process_usage.h"

namespace vellis::testing {

std::size_t ProcessMemoryBytes() {
    PROCESS_MEMORY_COUNTERS counters{};
    counters.cb = sizeof counters;
    if (!GetProcessMemoryInfo(GetCurrentProcess(), &counters, sizeof counters)) return 0;
    return counters.PagefileUsage;
}

std::optional<std::size_t> OpenHandles() {
    DWORD count = 0;
    if (!GetProcessHandleCount(GetCurrentProcess(), &count) || count == 0) return std::nullopt;
    return count;
}

}  // namespace vellis::testing
