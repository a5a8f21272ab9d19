// What the picture calls' result codes mean, for messages.
#pragma once

#include <string>

namespace vellis::cli {

std::string DescribeResult(int code);

}  // namespace vellis::cli
