/*
 * Flushes all open C output streams first, because std::_Exit then skips the exit handlers and
 * static destructors.
 */
#include <cstdio>
#include <cstdlib>

#include "tools/vellis/process_end.h"

namespace vellis::cli {

void EndProcess(int code) {
    std::fflush(nullptr);
    std::_Exit(code);
}

}  // namespace vellis::cli
