#include "loaders/gdk-pixbuf/loader_format.h"

#include "base/text_helpers.h"

namespace vellis::pixbuf {
namespace {

constexpr const char* kMarkdownMimeTypes[] = {"text/markdown", "text/x-markdown"};
constexpr const char* kHtmlMimeTypes[] = {"text/html"};

// Only pages that begin with a doctype or an html tag: Markdown has no
// signature of its own, and nothing here may match PNG, SVG or plain text.
// Files are matched by MIME type first wherever gdk-pixbuf sniffs them.
constexpr SignaturePattern kHtmlSignatures[] = {
    {"<!DOCTYPE html", "              ", 100},
    {"<!doctype html", "              ", 100},
    {"<!DOCTYPE HTML", "              ", 100},
    {"<html", "     ", 100},
    {"<HTML", "     ", 100},
};

}  // namespace

std::vector<std::string> ExtensionsOf(std::string_view extension_list) {
    std::vector<std::string> extensions;
    for (std::string_view entry : SplitAt(extension_list, ';')) {
        const std::size_t dot = entry.find('.');
        if (dot == std::string_view::npos) continue;
        const std::string_view extension = Trimmed(entry.substr(dot + 1));
        if (!extension.empty()) extensions.emplace_back(extension);
    }
    return extensions;
}

LoaderFormat FormatFor(std::string_view markdown_extensions, std::string_view html_extensions) {
    LoaderFormat format;
    const std::vector<std::string> markdown = ExtensionsOf(markdown_extensions);
    const std::vector<std::string> html = ExtensionsOf(html_extensions);
    if (!markdown.empty()) {
        format.mime_types.insert(format.mime_types.end(), std::begin(kMarkdownMimeTypes), std::end(kMarkdownMimeTypes));
        format.extensions = markdown;
    }
    if (!html.empty()) {
        format.mime_types.insert(format.mime_types.end(), std::begin(kHtmlMimeTypes), std::end(kHtmlMimeTypes));
        format.extensions.insert(format.extensions.end(), html.begin(), html.end());
        format.signatures.assign(std::begin(kHtmlSignatures), std::end(kHtmlSignatures));
    }
    return format;
}

}  // namespace vellis::pixbuf
