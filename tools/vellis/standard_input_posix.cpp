/*
 * Reads standard input to its end, replacing what `bytes` held; an empty input gives an empty
 * string.
 */
#include <iostream>
#include <iterator>

#include "tools/vellis/standard_input.h"

namespace vellis::cli {

bool ReadStandardInput(std::string& bytes) {
    bytes.assign(std::istreambuf_iterator<char>(std::cin), std::istreambuf_iterator<char>());
    return !std::cin.bad();
}

}  // namespace vellis::cli
