// The compatibility mode browsers lay a page out in, decided by its doctype
// alone: a page without one (every framed Markdown page among them) or with
// an old one is drawn in quirks mode, `<!DOCTYPE html>` in standards mode.
// Limited quirks mode differs from standards mode only in a line-height
// rule for images in table cells, and counts as standards mode here.
#pragma once

#include <string_view>

namespace vellis::native {

enum class DocumentMode { Standards, Quirks };

// `text`: the page's UTF-8 text.
DocumentMode DocumentModeOf(std::string_view text);

}  // namespace vellis::native
