// Kind sniffing of memory input and extension matching on arbitrary bytes.
#include <cstddef>
#include <cstdint>
#include <string>

#include "settings/document_kind.h"
#include "settings/plugin_settings.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    using namespace vellis;
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    DecideDocumentKind(PictureSource{bytes.data(), static_cast<intptr_t>(bytes.size()), 1});

    // The first line is a file name, the rest an extension list.
    const std::size_t newline = bytes.find('\n');
    const std::string name = bytes.substr(0, newline);
    const std::string list = newline == std::string::npos ? std::string() : bytes.substr(newline + 1);
    MatchesExtensionList(name.c_str(), list.c_str());
    Settings().html_extensions = list;
    DecideDocumentKind(PictureSource{name.c_str(), 0, 0});
    return 0;
}
