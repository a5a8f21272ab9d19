/*
 * Reads standard input to its end in place of what `bytes` held, and hands out stdout unchanged,
 * since POSIX has no text mode.
 */
#include <iostream>
#include <iterator>

#include "tools/vellis/standard_streams.h"

namespace vellis::cli {

bool ReadStandardInput(std::string& bytes) {
    bytes.assign(std::istreambuf_iterator<char>(std::cin), std::istreambuf_iterator<char>());
    return !std::cin.bad();
}

std::FILE* BinaryStandardOutput() { return stdout; }

}  // namespace vellis::cli
