// What the loader tells gdk-pixbuf about the documents it takes: names, MIME
// types and file extensions from the settings, and signature patterns that
// claim only what is surely HTML.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace vellis::pixbuf {

// A signature pattern as gdk-pixbuf takes it: bytes at the very start of a
// file, with a mask of the same length (" " for a byte that must match).
struct SignaturePattern {
    const char* prefix;
    const char* mask;
    int relevance;
};

struct LoaderFormat {
    std::vector<std::string> mime_types;
    std::vector<std::string> extensions;
    std::vector<SignaturePattern> signatures;
};

// The extensions an extension list names, without "*." ("*.md;*.tar.gz"
// gives "md" and "tar.gz"): the text after each entry's first dot. Entries
// without a dot, or with nothing after it, name none.
std::vector<std::string> ExtensionsOf(std::string_view extension_list);

// The format for the two lists: Markdown types and extensions only when the
// Markdown list names any, HTML ones only when the HTML list does.
LoaderFormat FormatFor(std::string_view markdown_extensions, std::string_view html_extensions);

}  // namespace vellis::pixbuf
