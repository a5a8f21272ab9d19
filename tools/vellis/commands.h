// The commands of `vellis`; each returns the program's exit code.
#pragma once

#include "tools/vellis/command_line.h"

namespace vellis::cli {

enum ExitCode : int {
    kExitOk = 0,
    kExitNo = 1,             // `supports`: the plug-in does not take the name
    kExitUsage = 2,
    kExitPluginUnusable = 3,
    kExitInputMissing = 4,
    kExitRequestFailed = 5,
    kExitOutputFailed = 6,
};

int RunCommand(const CommandLine& line);

}  // namespace vellis::cli
