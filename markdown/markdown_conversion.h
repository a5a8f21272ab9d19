// Markdown input to one HTML page, and its loading into the engine.
#pragma once

#include <cstdint>
#include <string>

#include "base/deadline.h"
#include "base/failure.h"

#include "base/host_interface.h"
#include "render/html_engine.h"

namespace vellis {

// The page text: "<html><body>" + discount's fragment + "</body></html>".
// A UTF-8 byte-order mark at the start of the Markdown text is kept out of
// discount's input and put in front of the page instead. UTF-16 text (see
// DetectUtf16) is converted to UTF-8 first, and the page then starts with the
// UTF-8 mark. `extensions` are discount's flags (markdown_extensions.h; 0 for
// its defaults). The text is first kept within what discount can take
// (markdown_limits.h), and too many lines or too long a run of emphasis marks
// fail as PageTooLarge. Fails when the file cannot be opened (FileUnreadable)
// or discount makes no document.
Result<std::string> ConvertMarkdown(const PictureSource& source, uint32_t extensions = 0);

// Converts the input and loads the page text with its terminating zero byte;
// relative references in a Markdown file resolve against the file's folder,
// those of memory input against `memory_base` (a file's path, or a folder's
// with its trailing separator) when given. The slot is untouched when the
// conversion fails. The conversion cannot be cut short: a deadline that has
// passed when it ends fails the request as TimedOut; otherwise the document
// takes it.
Status LoadMarkdownDocument(const PictureSource& source, HtmlDocument& slot,
                            const platform::FilePath* memory_base = nullptr, uint32_t extensions = 0,
                            const Deadline& deadline = {});

}  // namespace vellis
