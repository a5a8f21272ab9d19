// What the picture calls' result codes and the module's failure reasons mean
// for the command: messages and exit codes.
#pragma once

#include <string>

#include "base/failure.h"
#include "tools/vellis/plugin_api.h"

namespace vellis::cli {

// A failed step: its exit code and what the user reads.
struct Trouble {
    int exit_code;
    std::string message;
};

// A picture call that did not succeed, in the module's words where it has
// them (`failure` as LastFailure answered it on the calling thread).
Trouble RequestTrouble(const ReportedFailure& failure, int result, const std::string& doing);

std::string DescribeResult(int code);

// The exit code for a failed request of that reason.
int ExitCodeFor(FailureReason reason);

}  // namespace vellis::cli
