/*
 * Words an HRESULT for messages, joining its number to the text that the platform layer finds.
 */
#include "render/mshtml/com_errors.h"

#include <cstdio>

#include "platform/system_error.h"

namespace vellis::mshtml {

std::string SystemMessage(HRESULT result) { return platform::SystemMessage(static_cast<uint32_t>(result)); }

std::string DescribeHresult(HRESULT result) {
    char number[16];
    // Two characters of prefix, eight digits and the terminator take 11 of the 16.
    std::snprintf(number, sizeof number, "0x%08lX", static_cast<unsigned long>(result));
    const std::string message = SystemMessage(result);
    return message.empty() ? std::string(number) : std::string(number) + " (" + message + ")";
}

}  // namespace vellis::mshtml
