/*
 * Converts the whole text in a single iconv call into a buffer sized in advance.
 */
#include "tests/native/encoded_text.h"

#include <gtest/gtest.h>
#include <iconv.h>

namespace vellis::testing {

std::string Encoded(const std::string& utf8, const std::string& charset) {
    iconv_t converter = iconv_open(charset.c_str(), "UTF-8");
    if (converter == reinterpret_cast<iconv_t>(-1)) {
        ADD_FAILURE() << "iconv has no " << charset;
        return {};
    }
    // iconv does not grow its output and fails when space runs out, so four bytes are reserved for
    // each input byte, with 16 to spare.
    std::string out(utf8.size() * 4 + 16, '\0');
    char* in = const_cast<char*>(utf8.data());
    std::size_t in_left = utf8.size();
    char* target = out.data();
    std::size_t out_left = out.size();
    const std::size_t result = iconv(converter, &in, &in_left, &target, &out_left);
    iconv_close(converter);
    if (result == static_cast<std::size_t>(-1)) {
        ADD_FAILURE() << "cannot write the text in " << charset;
        return {};
    }
    // Cuts off the part iconv left unused.
    out.resize(out.size() - out_left);
    return out;
}

}  // namespace vellis::testing
