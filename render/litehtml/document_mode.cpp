#include "render/litehtml/document_mode.h"

#include <gumbo.h>

#include <memory>

#include "base/text_helpers.h"

namespace vellis::native {
namespace {

// The page's start up to the end of its doctype, or empty when something
// other than white space and comments comes first: only what precedes the
// first element can make a doctype.
std::string_view DoctypePrefix(std::string_view text) {
    std::size_t at = 0;
    while (at < text.size()) {
        if (IsAsciiSpace(text[at])) {
            ++at;
        } else if (text.compare(at, 4, "<!--") == 0) {
            const std::size_t end = text.find("-->", at + 4);
            if (end == std::string_view::npos) return {};
            at = end + 3;
        } else if (text.compare(at, 2, "<?") == 0) {  // read as a comment
            const std::size_t end = text.find('>', at);
            if (end == std::string_view::npos) return {};
            at = end + 1;
        } else if (StartsWithIgnoringAsciiCase(text.substr(at), "<!doctype")) {
            const std::size_t end = text.find('>', at);
            return end == std::string_view::npos ? text : text.substr(0, end + 1);
        } else {
            return {};
        }
    }
    return {};
}

struct GumboOutputFree {
    void operator()(GumboOutput* output) const noexcept { gumbo_destroy_output(&kGumboDefaultOptions, output); }
};

}  // namespace

DocumentMode DocumentModeOf(std::string_view text) {
    const std::string_view prefix = DoctypePrefix(text);
    if (prefix.empty()) return DocumentMode::Quirks;
    // The parser knows which public and system identifiers mean quirks.
    const std::unique_ptr<GumboOutput, GumboOutputFree> output(
        gumbo_parse_with_options(&kGumboDefaultOptions, prefix.data(), prefix.size()));
    if (!output || output->document == nullptr) return DocumentMode::Quirks;
    return output->document->v.document.doc_type_quirks_mode == GUMBO_DOCTYPE_QUIRKS ? DocumentMode::Quirks
                                                                                     : DocumentMode::Standards;
}

}  // namespace vellis::native
