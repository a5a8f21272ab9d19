/*
 * Decides whether an input is HTML or Markdown. A file is judged by its name alone, against the
 * configured HTML extensions, and data in memory by a search for typical tags near its start.
 * Markdown is the answer whenever neither test finds HTML.
 */
#include "settings/document_kind.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <string_view>

#include "platform/text.h"
#include "settings/plugin_settings.h"

namespace vellis {
namespace {

constexpr const char* kHtmlMarkers[] = {
    "<!doctype html", "<head", "<title", "<html", "<script", "<style", "<table", "<a href=",
};

bool ContainsHtmlMarker(const char* bytes, std::size_t size) {
    // Works on a copy, so lower-casing leaves the caller's bytes alone; the markers must therefore
    // be written in lower case. The explicit length lets the search go on past null bytes.
    std::string window(bytes, std::min(size, kSniffWindow));
    platform::LowerCaseBuffer(window.data(), window.size());
    const std::string_view haystack(window);
    return std::any_of(std::begin(kHtmlMarkers), std::end(kHtmlMarkers), [&](const char* marker) {
        return haystack.find(marker) != std::string_view::npos;
    });
}

}  // namespace

bool MatchesExtensionList(const char* file_name, const char* extension_list) {
    const std::size_t name_length = std::strlen(file_name);
    for (const char* dot = std::strchr(extension_list, '.'); dot; dot = std::strchr(dot + 1, '.')) {
        // A candidate runs from its dot to the next semicolon or the list's end. With
        // ".htm;.html", the name "a.html" fails on ".htm" (its last four characters are "html")
        // and matches on ".html".
        const std::string candidate(dot, std::strcspn(dot, ";"));
        // Strictly longer, so a name that is nothing but the extension does not match, and the
        // subtraction below cannot wrap.
        if (name_length > candidate.size() &&
            platform::EqualsIgnoringCase(file_name + name_length - candidate.size(), candidate.c_str())) {
            return true;
        }
    }
    return false;
}

bool MatchesExtensionList(std::u16string_view file_name, const char* extension_list) {
    for (const char* dot = std::strchr(extension_list, '.'); dot; dot = std::strchr(dot + 1, '.')) {
        const std::u16string candidate = platform::WideFromNarrow(std::string_view(dot, std::strcspn(dot, ";")));
        if (file_name.size() > candidate.size() &&
            platform::EqualsIgnoringCase(file_name.substr(file_name.size() - candidate.size()), candidate)) {
            return true;
        }
    }
    return false;
}

DocumentKind DecideDocumentKind(const PictureSource& source) {
    if (source.IsFileInput()) {
        const char* html_list = Settings().html_extensions.c_str();
        const bool html = source.wide_file_name ? MatchesExtensionList(source.wide_file_name, html_list)
                                                : MatchesExtensionList(source.name_or_data, html_list);
        return html ? DocumentKind::Html : DocumentKind::Markdown;
    }
    // A negative size becomes 0 before the unsigned conversion could make it huge; with no bytes,
    // no marker is found.
    const std::size_t size = source.offset_or_size > 0 ? static_cast<std::size_t>(source.offset_or_size) : 0;
    return ContainsHtmlMarker(source.name_or_data, size) ? DocumentKind::Html : DocumentKind::Markdown;
}

}  // namespace vellis
