// The INI reader and writer: parse, look up, set and write back arbitrary text;
// a value set must read back unchanged.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "platform/posix/ini_document.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    using vellis::platform::IniDocument;
    const std::string text(reinterpret_cast<const char*>(data), size);
    IniDocument document = IniDocument::Parse(text);
    document.Find("vellis", "extension");

    // Values come from the dialog's single-line fields.
    std::string value = text.substr(0, text.find_first_of("\r\n"));
    document.Set("vellis", "extension", value);
    const IniDocument reread = IniDocument::Parse(document.Serialise());
    const auto found = reread.Find("vellis", "extension");
    if (!found || *found != value) std::abort();
    return 0;
}
