// Which names belong to an extension list, and whether an input is HTML or Markdown.
#pragma once

#include <cstddef>
#include <string_view>

#include "base/host_interface.h"

namespace vellis {

enum class DocumentKind { Markdown, Html };

// Memory input is sniffed within this many leading bytes.
constexpr std::size_t kSniffWindow = 4096;

// True when the name ends with one of the list's candidate suffixes: each "."
// of the list starts a candidate that runs to the next ";" or the list's end.
bool MatchesExtensionList(const char* file_name, const char* extension_list);
// The same rule for a wide name: the list's candidates are widened from the
// system's encoding and compared without regard to case.
bool MatchesExtensionList(std::u16string_view file_name, const char* extension_list);

// File input by its name (narrow or wide) against the HTML list; memory input
// by HTML markers in its first bytes. Whatever is not HTML is Markdown.
DocumentKind DecideDocumentKind(const PictureSource& source);

}  // namespace vellis
