// The whole of standard input as bytes.
#pragma once

#include <string>

namespace vellis::cli {

bool ReadStandardInput(std::string& bytes);

}  // namespace vellis::cli
