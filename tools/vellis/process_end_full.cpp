/*
 * Ends the process through std::exit, which runs the exit handlers and flushes the C streams.
 */
#include <cstdlib>

#include "tools/vellis/process_end.h"

namespace vellis::cli {

void EndProcess(int code) { std::exit(code); }

}  // namespace vellis::cli
