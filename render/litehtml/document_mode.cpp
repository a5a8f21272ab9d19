/*
 * Sorts a page into standards, limited quirks or quirks mode by its doctype. DocumentModeOf has
 * DoctypePrefix cut the text off after the doctype, lets Gumbo parse that short piece, and gives
 * the name and the two identifiers it finds to ModeOfDoctype, which compares them with the lists
 * here. A page without a usable doctype leaves early as quirks, so standards mode is reached only
 * when no check has objected. The lists are constant and nothing is kept between calls.
 */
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
    // Each pass either steps over one space, comment or <? construct, or returns, so the loop
    // moves forward until the text ends.
    std::size_t at = 0;
    while (at < text.size()) {
        if (IsAsciiSpace(text[at])) {
            ++at;
        } else if (text.compare(at, 4, "<!--") == 0) {
            const std::size_t end = text.find("-->", at + 4);
            // An unclosed comment swallows the rest of the page, so no doctype can follow it.
            if (end == std::string_view::npos) return {};
            at = end + 3;
        } else if (text.compare(at, 2, "<?") == 0) {  // read as a comment
            const std::size_t end = text.find('>', at);
            if (end == std::string_view::npos) return {};
            at = end + 1;
        } else if (StartsWithIgnoringAsciiCase(text.substr(at), "<!doctype")) {
            const std::size_t end = text.find('>', at);
            // The result begins at the start of the text, with any leading comments still in it. A
            // doctype without its > is passed on with everything after it and left to the parser
            // to judge.
            return end == std::string_view::npos ? text : text.substr(0, end + 1);
        } else {
            return {};
        }
    }
    // The text was empty or held nothing but white space and comments.
    return {};
}

// The doctypes the HTML standard draws in quirks mode (public identifiers
// and their prefixes, compared in any case), as its parser decides it.
constexpr std::string_view kQuirksPublicIds[] = {
    "-//W3O//DTD W3 HTML Strict 3.0//EN//", "-/W3C/DTD HTML 4.0 Transitional/EN", "HTML"};
// The closing // of each entry ends the name and version, while the language after it is left
// open: "-//W3C//DTD HTML 3.2//" matches "-//W3C//DTD HTML 3.2//EN" but not the 3.2 Draft
// identifier, which has its own entry.
constexpr std::string_view kQuirksPublicIdPrefixes[] = {
    "+//Silmaril//dtd html Pro v0r11 19970101//",
    "-//AS//DTD HTML 3.0 asWedit + extensions//",
    "-//AdvaSoft Ltd//DTD HTML 3.0 asWedit + extensions//",
    "-//IETF//DTD HTML 2.0 Level 1//",
    "-//IETF//DTD HTML 2.0 Level 2//",
    "-//IETF//DTD HTML 2.0 Strict Level 1//",
    "-//IETF//DTD HTML 2.0 Strict Level 2//",
    "-//IETF//DTD HTML 2.0 Strict//",
    "-//IETF//DTD HTML 2.0//",
    "-//IETF//DTD HTML 2.1E//",
    "-//IETF//DTD HTML 3.0//",
    "-//IETF//DTD HTML 3.2 Final//",
    "-//IETF//DTD HTML 3.2//",
    "-//IETF//DTD HTML 3//",
    "-//IETF//DTD HTML Level 0//",
    "-//IETF//DTD HTML Level 1//",
    "-//IETF//DTD HTML Level 2//",
    "-//IETF//DTD HTML Level 3//",
    "-//IETF//DTD HTML Strict Level 0//",
    "-//IETF//DTD HTML Strict Level 1//",
    "-//IETF//DTD HTML Strict Level 2//",
    "-//IETF//DTD HTML Strict Level 3//",
    "-//IETF//DTD HTML Strict//",
    "-//IETF//DTD HTML//",
    "-//Metrius//DTD Metrius Presentational//",
    "-//Microsoft//DTD Internet Explorer 2.0 HTML Strict//",
    "-//Microsoft//DTD Internet Explorer 2.0 HTML//",
    "-//Microsoft//DTD Internet Explorer 2.0 Tables//",
    "-//Microsoft//DTD Internet Explorer 3.0 HTML Strict//",
    "-//Microsoft//DTD Internet Explorer 3.0 HTML//",
    "-//Microsoft//DTD Internet Explorer 3.0 Tables//",
    "-//Netscape Comm. Corp.//DTD HTML//",
    "-//Netscape Comm. Corp.//DTD Strict HTML//",
    "-//O'Reilly and Associates//DTD HTML 2.0//",
    "-//O'Reilly and Associates//DTD HTML Extended 1.0//",
    "-//O'Reilly and Associates//DTD HTML Extended Relaxed 1.0//",
    "-//SQ//DTD HTML 2.0 HoTMetaL + extensions//",
    "-//SoftQuad Software//DTD HoTMetaL PRO 6.0::19990601::extensions to HTML 4.0//",
    "-//SoftQuad//DTD HoTMetaL PRO 4.0::19971010::extensions to HTML 4.0//",
    "-//Spyglass//DTD HTML 2.0 Extended//",
    "-//Sun Microsystems Corp.//DTD HotJava HTML//",
    "-//Sun Microsystems Corp.//DTD HotJava Strict HTML//",
    "-//W3C//DTD HTML 3 1995-03-24//",
    "-//W3C//DTD HTML 3.2 Draft//",
    "-//W3C//DTD HTML 3.2 Final//",
    "-//W3C//DTD HTML 3.2//",
    "-//W3C//DTD HTML 3.2S Draft//",
    "-//W3C//DTD HTML 4.0 Frameset//",
    "-//W3C//DTD HTML 4.0 Transitional//",
    "-//W3C//DTD HTML Experimental 19960712//",
    "-//W3C//DTD HTML Experimental 970421//",
    "-//W3C//DTD W3 HTML//",
    "-//W3O//DTD W3 HTML 3.0//",
    "-//WebTechs//DTD Mozilla HTML 2.0//",
    "-//WebTechs//DTD Mozilla HTML//",
};
// Compared whole, and enough for quirks mode whatever the public identifier says.
constexpr std::string_view kQuirksSystemId = "http://www.ibm.com/data/dtd/v11/ibmxhtml1-transitional.dtd";
// Quirks mode without a system identifier, limited quirks mode with one.
constexpr std::string_view kHtml401Prefixes[] = {"-//W3C//DTD HTML 4.01 Frameset//",
                                                 "-//W3C//DTD HTML 4.01 Transitional//"};
constexpr std::string_view kLimitedQuirksPrefixes[] = {"-//W3C//DTD XHTML 1.0 Frameset//",
                                                       "-//W3C//DTD XHTML 1.0 Transitional//"};

// N is deduced from the array, so lists of different lengths share this function. An empty text
// matches none of them, as no list holds an empty prefix.
template <std::size_t N>
bool StartsWithOneOf(std::string_view text, const std::string_view (&prefixes)[N]) {
    for (std::string_view prefix : prefixes) {
        if (StartsWithIgnoringAsciiCase(text, prefix)) return true;
    }
    return false;
}

// The quirks tests come first and the milder modes are what remains. A plain "html" doctype with
// empty identifiers falls through all of them to Standards.
DocumentMode ModeOfDoctype(std::string_view name, std::string_view public_id, std::string_view system_id) {
    if (!EqualsIgnoringAsciiCase(name, "html") || EqualsIgnoringAsciiCase(system_id, kQuirksSystemId) ||
        StartsWithOneOf(public_id, kQuirksPublicIdPrefixes)) {
        return DocumentMode::Quirks;
    }
    for (std::string_view id : kQuirksPublicIds) {
        // These must match in full: taken as a prefix, "HTML" would catch any identifier that
        // merely begins with those letters.
        if (EqualsIgnoringAsciiCase(public_id, id)) return DocumentMode::Quirks;
    }
    if (StartsWithOneOf(public_id, kHtml401Prefixes)) {
        // "-//W3C//DTD HTML 4.01 Transitional//EN" is therefore Quirks alone and LimitedQuirks
        // with a system identifier. The strict "-//W3C//DTD HTML 4.01//EN" matches neither prefix
        // and ends as Standards.
        return system_id.empty() ? DocumentMode::Quirks : DocumentMode::LimitedQuirks;
    }
    return StartsWithOneOf(public_id, kLimitedQuirksPrefixes) ? DocumentMode::LimitedQuirks : DocumentMode::Standards;
}

// Frees with the same options the parse was given, because Gumbo's options carry the allocator
// functions.
struct GumboOutputFree {
    void operator()(GumboOutput* output) const noexcept { gumbo_destroy_output(&kGumboDefaultOptions, output); }
};

}  // namespace

// Only the prefix is parsed, so a long page body after a closed doctype adds nothing to the
// parser's work.
DocumentMode DocumentModeOf(std::string_view text) {
    const std::string_view prefix = DoctypePrefix(text);
    if (prefix.empty()) return DocumentMode::Quirks;
    // The parser reads the doctype's parts and knows when it is malformed;
    // its lists of identifiers miss most old doctypes.
    const std::unique_ptr<GumboOutput, GumboOutputFree> output(
        gumbo_parse_with_options(&kGumboDefaultOptions, prefix.data(), prefix.size()));
    if (!output || output->document == nullptr) return DocumentMode::Quirks;
    const GumboDocument& document = output->document->v.document;
    // Only the parser's quirks verdict is final. Its other answers are checked again against the
    // lists above.
    if (!document.has_doctype || document.doc_type_quirks_mode == GUMBO_DOCTYPE_QUIRKS) return DocumentMode::Quirks;
    // A string_view must not be built from a null pointer, so a part that is absent becomes empty
    // text. The views point into the parser's output, which stays alive until the mode has been
    // returned.
    return ModeOfDoctype(document.name != nullptr ? document.name : "",
                         document.public_identifier != nullptr ? document.public_identifier : "",
                         document.system_identifier != nullptr ? document.system_identifier : "");
}

}  // namespace vellis::native
