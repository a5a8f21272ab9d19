// discount's extensions by the names the settings give them.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace vellis {

struct MarkdownExtension {
    const char* name;
    uint32_t flag;        // discount's flag (MKD_...)
    const char* meaning;  // for listings
};

// Every name that a list may hold, in the order they are documented.
const std::vector<MarkdownExtension>& KnownMarkdownExtensions();

struct MarkdownExtensionChoice {
    uint32_t flags = 0;                // discount's flags for the named extensions
    std::vector<std::string> unknown;  // names that are not extensions, as written
};

// A comma-separated list of names, in any case, blanks around them ignored;
// empty pieces are skipped and unknown names only listed.
MarkdownExtensionChoice ChooseMarkdownExtensions(std::string_view list);

}  // namespace vellis
