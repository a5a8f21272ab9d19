/*
 * Compiles Markdown with discount and wraps the resulting HTML fragment in a bare page.
 */
#include "tests/native/markdown_page.h"

extern "C" {
#include <mkdio.h>
}

#include <memory>

namespace vellis::testing {
namespace {

struct MarkdownCleanup {
    void operator()(MMIOT* document) const noexcept { mkd_cleanup(document); }
};

}  // namespace

std::optional<std::string> MarkdownPage(const std::string& markdown) {
    std::unique_ptr<MMIOT, MarkdownCleanup> document(
        mkd_string(markdown.data(), static_cast<int>(markdown.size()), 0));
    if (!document || !mkd_compile(document.get(), 0)) return std::nullopt;
    char* fragment = nullptr;
    const int length = mkd_document(document.get(), &fragment);
    if (length < 0) return std::nullopt;
    // The fragment belongs to the document, so it is copied before the owner cleans up; a null
    // fragment becomes empty text.
    return "<html><body>" + std::string(fragment != nullptr ? fragment : "", static_cast<std::size_t>(length)) +
           "</body></html>";
}

}  // namespace vellis::testing
