// Running a shell command line, where the platform has a shell: for tests
// whose cases are written as the command lines a user types.
#pragma once

#include <string>

#include "tests/support/program_run.h"

namespace vellis::testing {

// Standard output only, unless the command redirects more.
ProgramRun RunShellCommand(const std::string& command);

}  // namespace vellis::testing
