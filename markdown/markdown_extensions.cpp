/*
 * Turns a comma-separated list of extension names into the flag bits that discount takes. The name
 * table is the one source of both names and flags: the parser looks up each trimmed piece in it
 * and gathers flags and unknown names in one result, so an unknown name doesn't stop the names
 * after it from counting.
 */
#include "markdown/markdown_extensions.h"

#include <algorithm>

#include "base/text_helpers.h"
#include "markdown/discount_document.h"

namespace vellis {

const std::vector<MarkdownExtension>& KnownMarkdownExtensions() {
    // Built on the first call and shared afterwards. A flag field may hold more than one bit, as
    // toc does, so test it as a mask.
    static const std::vector<MarkdownExtension> kExtensions = {
        {"fenced_code", MKD_FENCEDCODE, "``` and ~~~ fences around code blocks"},
        {"autolink", MKD_AUTOLINK, "bare web and mail addresses become links"},
        {"footnotes", MKD_EXTRA_FOOTNOTE, "[^note] footnotes, gathered at the page's end"},
        {"github_tags", MKD_GITHUBTAGS, "- and _ in the names of raw HTML elements"},
        {"no_smartypants", MKD_NOPANTS, "quotes, dashes and ellipses left as typed"},
        {"toc", MKD_TOC | MKD_IDANCHOR, "headings get id anchors that links can reach"},
        {"definition_lists", MKD_DLEXTRA, "definitions that start with \": \" under their term"},
        {"explicit_lists", MKD_EXPLICITLIST, "a numbered list and a bulleted one next to each other stay two"},
        {"no_superscript", MKD_NOSUPERSCRIPT, "A^B left as typed"},
        {"no_alpha_lists", MKD_NOALPHALIST, "lines starting with \"a.\" stay paragraphs"},
        {"no_title_block", MKD_NOHEADER, "three leading % lines stay in the text"},
    };
    return kExtensions;
}

MarkdownExtensionChoice ChooseMarkdownExtensions(std::string_view list) {
    MarkdownExtensionChoice choice;
    const std::vector<MarkdownExtension>& known = KnownMarkdownExtensions();
    for (std::string_view piece : SplitAt(list, ',')) {
        const std::string_view name = Trimmed(piece);
        if (name.empty()) continue;
        const auto found = std::find_if(known.begin(), known.end(), [&](const MarkdownExtension& extension) {
            return EqualsIgnoringAsciiCase(name, extension.name);
        });
        if (found == known.end()) {
            choice.unknown.emplace_back(name);
        } else {
            // OR makes order and repeats harmless: "toc, TOC" gives the same flags as "toc".
            choice.flags |= found->flag;
        }
    }
    return choice;
}

}  // namespace vellis
