// Test support: UTF-8 text in another character set, for encoding fixtures.
#pragma once

#include <string>

namespace vellis::testing {

// The text converted from UTF-8 with iconv; fails the calling test (and
// gives "") when iconv cannot convert it.
std::string Encoded(const std::string& utf8, const std::string& charset);

}  // namespace vellis::testing
