#include "render/mshtml/com_errors.h"

#include <cstdio>

#include "base/text_helpers.h"
#include "base/unique_handle.h"

namespace vellis::mshtml {

std::string SystemMessage(HRESULT result) {
    char* text = nullptr;
    const DWORD length = FormatMessageA(
        FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr,
        static_cast<DWORD>(result), 0, reinterpret_cast<char*>(&text), 0, nullptr);
    const UniqueHandle<HLOCAL, CallOnClose<LocalFree>> owned(text);
    if (length == 0 || text == nullptr) return {};
    return std::string(Trimmed(std::string_view(text, length)));
}

std::string DescribeHresult(HRESULT result) {
    char number[16];
    std::snprintf(number, sizeof number, "0x%08lX", static_cast<unsigned long>(result));
    const std::string message = SystemMessage(result);
    return message.empty() ? std::string(number) : std::string(number) + " (" + message + ")";
}

}  // namespace vellis::mshtml
