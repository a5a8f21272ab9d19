/*
 * Turns raw bytes into text-mode text in one pass.
 */
#include "platform/text_file.h"

namespace vellis::platform {

std::string ApplyTextModeRules(std::string_view raw) {
    std::string text;
    text.reserve(raw.size());
    for (std::size_t i = 0; i < raw.size(); ++i) {
        const char c = raw[i];
        if (c == '\x1A') break;
        // Drops only a CR directly before LF: "a\r\r\nb" becomes "a\r\nb".
        if (c == '\r' && i + 1 < raw.size() && raw[i + 1] == '\n') continue;
        text.push_back(c);
    }
    return text;
}

}  // namespace vellis::platform
