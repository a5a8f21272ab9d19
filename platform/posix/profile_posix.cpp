// The profile functions over IniDocument, for platforms without them.
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>

#include "platform/posix/ini_document.h"
#include "platform/profile.h"
#include "platform/whole_file.h"

namespace vellis::platform {
namespace {

// The file's text; empty when it is missing or unreadable, as the profile
// functions treat such a file.
std::string ProfileText(const char* file) {
    Result<std::string> text = ReadWholeFile(file, std::numeric_limits<std::size_t>::max());
    return text.ok() ? std::move(*text) : std::string();
}

// Reads and parses the file anew for each lookup, so nothing is cached between calls.
std::optional<std::string> FindValue(const char* section, const char* key, const char* file) {
    if (file == nullptr) return std::nullopt;
    return IniDocument::Parse(ProfileText(file)).Find(section, key);
}

// The integer that a profile value's text gives: leading blanks, an optional
// sign, then decimal digits, or hexadecimal after "0x"; anything else ends it.
int ParseProfileInteger(const std::string& text) {
    // The terminating zero matches no test below, so it ends each loop without a length check.
    const char* p = text.c_str();
    while (*p == ' ' || *p == '\t') ++p;
    bool negative = false;
    if (*p == '+' || *p == '-') negative = (*p++ == '-');
    unsigned base = 10;
    // "-0x1F" gives -31 and "12abc" gives 12; text without digits gives 0.
    if (p[0] == '0' && (p[1] == 'x' || p[1] == 'X')) {
        base = 16;
        p += 2;
    }
    uint32_t value = 0;
    for (;; ++p) {
        unsigned digit;
        if (*p >= '0' && *p <= '9') digit = static_cast<unsigned>(*p - '0');
        else if (base == 16 && *p >= 'a' && *p <= 'f') digit = static_cast<unsigned>(*p - 'a' + 10);
        else if (base == 16 && *p >= 'A' && *p <= 'F') digit = static_cast<unsigned>(*p - 'A' + 10);
        else break;
        value = value * base + digit;  // wraps like the platform's 32-bit read
    }
    // Negated while unsigned, where wrapping is defined: for "-1", 0 - 1 becomes 0xFFFFFFFF, which
    // converts to -1.
    return static_cast<int>(negative ? 0u - value : value);
}

}  // namespace

int ProfileReadInt(const char* section, const char* key, int default_value, const char* file) {
    const std::optional<std::string> value = FindValue(section, key, file);
    // An empty value counts as missing here, but text that is no number gives 0, not the default.
    if (!value || value->empty()) return default_value;
    return ParseProfileInteger(*value);
}

uint32_t ProfileReadString(const char* section, const char* key, const char* default_value,
                           char* buffer, uint32_t size, const char* file) {
    // With size 0 there is no room even for the terminator, and size - 1 below would wrap.
    if (buffer == nullptr || size == 0) return 0;
    const std::optional<std::string> value = FindValue(section, key, file);
    // The default stands in only for a key that was not found; an empty value is returned as
    // empty.
    const std::string text = value ? *value : std::string(default_value ? default_value : "");
    // With size 4, "abc" fits and "abcd" is cut to "abc"; both return 3, so the count alone does
    // not tell a cut value from one that just fits.
    const uint32_t count = text.size() < size ? static_cast<uint32_t>(text.size()) : size - 1;
    std::memcpy(buffer, text.data(), count);
    buffer[count] = '\0';
    return count;
}

Status ProfileWriteString(const char* section, const char* key, const char* value, const char* file) {
    const auto unwritable = [&](int error_number) {
        return Status(FailureReason::FileUnwritable, FileFailureDetail(file, SystemErrorText(error_number)));
    };
    if (file == nullptr || *file == '\0') return unwritable(ENOENT);
    // A missing file reads as empty text, so the first write creates it with one section and one
    // key.
    IniDocument document = IniDocument::Parse(ProfileText(file));
    document.Set(section, key, value ? value : "");
    const std::string text = document.Serialise();
    // Cleared so that a failure that sets no error number is reported as EIO and not as some
    // earlier error.
    errno = 0;
    std::FILE* out = std::fopen(file, "wb");
    if (out == nullptr) return unwritable(errno ? errno : EIO);
    const bool written = std::fwrite(text.data(), 1, text.size(), out) == text.size();
    // Saved before fclose, which may change errno.
    const int write_error = errno;
    // fclose comes first in the test so that the file is closed even after a short write; buffered
    // bytes that cannot be written may show up only there.
    if (std::fclose(out) != 0 || !written) return unwritable(written ? errno : write_error ? write_error : EIO);
    return {};
}

}  // namespace vellis::platform
