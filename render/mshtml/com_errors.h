// COM results in the words a user reads.
#pragma once

#include <windows.h>

#include <string>

namespace vellis::mshtml {

// "0x80070002 (The system cannot find the file specified.)", or the number
// alone where the system has no text for it.
std::string DescribeHresult(HRESULT result);

// The system's text for an error of the WIN32 facility, without the number.
std::string SystemMessage(HRESULT result);

}  // namespace vellis::mshtml
