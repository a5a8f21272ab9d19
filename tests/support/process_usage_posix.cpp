/*
 * Reads the process's resident memory and descriptor count from /proc.
 */
#include <unistd.h>

#include <cstdio>
#include <filesystem>

#include "tests/support/process_usage.h"

namespace vellis::testing {

std::size_t ProcessMemoryBytes() {
    std::FILE* statm = std::fopen("/proc/self/statm", "r");
    if (statm == nullptr) return 0;
    unsigned long size = 0, resident = 0;
    const int read = std::fscanf(statm, "%lu %lu", &size, &resident);
    std::fclose(statm);
    // The second field of statm counts pages: 1000 pages of 4096 bytes give 4096000.
    return read == 2 ? resident * static_cast<std::size_t>(sysconf(_SC_PAGESIZE)) : 0;
}

std::optional<std::size_t> OpenHandles() {
    std::error_code error;
    std::size_t count = 0;
    for (auto it = std::filesystem::directory_iterator("/proc/self/fd", error);
         !error && it != std::filesystem::directory_iterator(); it.increment(error)) {
        // The descriptor open on the folder itself is counted too, one extra in each call.
        ++count;
    }
    if (error) return std::nullopt;
    return count;
}

}  // namespace vellis::testing
