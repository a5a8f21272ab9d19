// Which kind a document handed to the loader is. gdk-pixbuf hands over bytes
// only, after choosing the loader by MIME type, so the bytes decide: a whole
// HTML page begins as one, and everything else is Markdown, whose raw HTML
// passes through to the page as it is (a Markdown read-me that holds a
// table or a link tag stays Markdown).
#pragma once

#include <string_view>

#include "settings/document_kind.h"

namespace vellis::pixbuf {

// HTML when, after a UTF-8 byte-order mark, white space and HTML comments,
// the text begins with "<!doctype html", "<html", "<head", "<body" or "<?xml"
// in any case; Markdown otherwise.
DocumentKind KindOfDocument(std::string_view bytes);

}  // namespace vellis::pixbuf
