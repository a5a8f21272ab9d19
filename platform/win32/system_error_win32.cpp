/*
 * Turns Windows error codes into text.
 */
#include <windows.h>

#include "base/text_helpers.h"
#include "base/unique_handle.h"
#include "platform/system_error.h"

namespace vellis::platform {

std::string SystemMessage(uint32_t code) {
    char* text = nullptr;
    // With ALLOCATE_BUFFER the call stores its own buffer's address in text, hence the cast of
    // &text; IGNORE_INSERTS keeps placeholders such as %1, for which no arguments are given.
    const DWORD length = FormatMessageA(
        FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr,
        static_cast<DWORD>(code), 0, reinterpret_cast<char*>(&text), 0, nullptr);
    const UniqueHandle<HLOCAL, CallOnClose<LocalFree>> owned(text);
    if (length == 0 || text == nullptr) return {};
    return std::string(Trimmed(std::string_view(text, length)));
}

std::string LastSystemErrorText() {
    // Read first, because the calls made by SystemMessage may replace it.
    const DWORD code = GetLastError();
    const std::string text = SystemMessage(code);
    return text.empty() ? "system error " + std::to_string(code) : text;
}

}  // namespace vellis::platform
