// The compatibility mode browsers lay a page out in, decided by its doctype
// alone, as the HTML standard lists them: a page without one (every framed
// Markdown page among them) or with an old one is drawn in quirks mode,
// `<!DOCTYPE html>` in standards mode, XHTML 1.0 Transitional and HTML 4.01
// Transitional with a system identifier in limited quirks mode, which
// keeps quirks mode's line heights (a line of inline elements alone gets no
// height from its block's font) but not its margins.
#pragma once

#include <string_view>

namespace vellis::native {

enum class DocumentMode { Standards, LimitedQuirks, Quirks };

// Whether lines take the quirks of both quirks modes.
inline bool HasLineHeightQuirks(DocumentMode mode) { return mode != DocumentMode::Standards; }

// `text`: the page's UTF-8 text.
DocumentMode DocumentModeOf(std::string_view text);

}  // namespace vellis::native
