// Standard input and output as bytes, never as text.
#pragma once

#include <cstdio>
#include <string>

namespace vellis::cli {

bool ReadStandardInput(std::string& bytes);

// Standard output, switched to binary where the platform has a text mode, so
// that a picture reaches it byte for byte.
std::FILE* BinaryStandardOutput();

}  // namespace vellis::cli
