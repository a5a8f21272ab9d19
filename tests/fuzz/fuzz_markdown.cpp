// Markdown conversion of arbitrary memory input.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "markdown/markdown_conversion.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    using namespace vellis;
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    const auto page = ConvertMarkdown(PictureSource{bytes.data(), static_cast<intptr_t>(bytes.size()), 1});
    // A missing marker gives npos, which is greater than 3 and so aborts too; at most three bytes
    // may stand before the marker.
    if (!page.ok() || page->find("<html><body>") > 3) std::abort();
    return 0;
}
