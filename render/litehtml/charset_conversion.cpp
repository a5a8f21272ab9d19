#include "render/litehtml/charset_conversion.h"

#include <iconv.h>

#include <cerrno>

namespace vellis::native {
namespace {

constexpr std::string_view kReplacementCharacter = "\xEF\xBF\xBD";

// One iconv conversion descriptor, closed with its owner.
class IconvToUtf8 {
public:
    explicit IconvToUtf8(const std::string& charset) : handle_(iconv_open("UTF-8", charset.c_str())) {}
    ~IconvToUtf8() {
        if (valid()) iconv_close(handle_);
    }
    IconvToUtf8(const IconvToUtf8&) = delete;
    IconvToUtf8& operator=(const IconvToUtf8&) = delete;

    bool valid() const { return handle_ != reinterpret_cast<iconv_t>(-1); }
    iconv_t get() const { return handle_; }

private:
    iconv_t handle_;
};

}  // namespace

bool IsConvertibleCharset(const std::string& charset) { return IconvToUtf8(charset).valid(); }

std::optional<std::string> ConvertToUtf8(std::string_view bytes, const std::string& charset) {
    IconvToUtf8 converter(charset);
    if (!converter.valid()) return std::nullopt;

    std::string out;
    out.reserve(bytes.size() + bytes.size() / 2 + 16);
    char chunk[4096];
    // iconv's interface takes a non-const input pointer but does not write through it.
    char* in = const_cast<char*>(bytes.data());
    std::size_t in_left = bytes.size();
    while (true) {
        char* chunk_out = chunk;
        std::size_t chunk_left = sizeof(chunk);
        const std::size_t result = iconv(converter.get(), in_left ? &in : nullptr, &in_left, &chunk_out, &chunk_left);
        out.append(chunk, static_cast<std::size_t>(chunk_out - chunk));
        if (result != static_cast<std::size_t>(-1)) {
            if (in_left == 0) break;
            continue;
        }
        if (errno == E2BIG) continue;
        // EILSEQ, or EINVAL for a sequence cut off at the end: replace one byte.
        out.append(kReplacementCharacter);
        ++in;
        --in_left;
        iconv(converter.get(), nullptr, nullptr, nullptr, nullptr);
        if (in_left == 0) break;
    }
    return out;
}

}  // namespace vellis::native
