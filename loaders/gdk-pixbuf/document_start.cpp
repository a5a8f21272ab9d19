/*
 * Narrows a view of the bytes past whatever may precede the first tag, copying nothing, then
 * compares the rest with a few prefixes.
 */
#include "loaders/gdk-pixbuf/document_start.h"

#include "base/text_helpers.h"

namespace vellis::pixbuf {
namespace {

constexpr std::string_view kPageStarts[] = {"<!doctype html", "<html", "<head", "<body", "<?xml"};

}  // namespace

DocumentKind KindOfDocument(std::string_view bytes) {
    constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
    if (bytes.substr(0, kByteOrderMark.size()) == kByteOrderMark) bytes.remove_prefix(kByteOrderMark.size());
    for (;;) {
        while (!bytes.empty() && IsAsciiSpace(bytes.front())) bytes.remove_prefix(1);
        if (bytes.substr(0, 4) != "<!--") break;
        // The search starts behind the opening mark, so its own dashes cannot close it. In
        // "<!--a-->" the end is found at 5 and 8 bytes are dropped.
        const std::size_t end = bytes.find("-->", 4);
        if (end == std::string_view::npos) return DocumentKind::Markdown;
        bytes.remove_prefix(end + 3);
    }
    for (std::string_view start : kPageStarts) {
        if (StartsWithIgnoringAsciiCase(bytes, start)) return DocumentKind::Html;
    }
    return DocumentKind::Markdown;
}

}  // namespace vellis::pixbuf
