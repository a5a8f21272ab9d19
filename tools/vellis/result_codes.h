// What the picture calls' result codes and the module's failure reasons mean
// for the command: messages and exit codes.
#pragma once

#include <string>

#include "base/failure.h"

namespace vellis::cli {

std::string DescribeResult(int code);

// The exit code for a failed request of that reason.
int ExitCodeFor(FailureReason reason);

}  // namespace vellis::cli
