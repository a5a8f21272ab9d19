// The commands of `vellis`; each returns the program's exit code (see
// exit_codes.h).
#pragma once

#include "tools/vellis/command_line.h"

namespace vellis::cli {

int RunCommand(const CommandLine& line);

}  // namespace vellis::cli
