// The declarations of style-sheet rules, parsed once per rule. litehtml 0.6
// keeps a rule's declarations as text and parses that text again for every
// element the rule matches (its add_style); here a rule's text is parsed at
// its first match into a style of its own, which each later match combines
// into the element's style. Combining gives the same style as parsing: a
// property of the parsed copy holds what the rule's last declaration of it
// left (its last !important one where it has one), and the element's style
// takes it exactly when it would have taken that declaration. A rule whose
// declarations use var() is parsed for each element, whose ancestors' values
// the variables take.
#pragma once

#include <cstddef>
#include <string>
#include <unordered_map>

#include <litehtml/litehtml.h>

namespace vellis::native {

class RuleDeclarations {
public:
    // What litehtml's add_style does for `element`: adds the declarations
    // (a rule's own text, kept by the style sheet while the page is parsed)
    // to its `style`.
    void AddTo(litehtml::style& style, const std::string& declarations, const std::string& baseurl,
               const litehtml::element& element);

private:
    struct Parsed {
        std::string declarations;
        std::string baseurl;
        litehtml::style style;
    };

    // Declarations the engine adds itself come in short-lived strings, each
    // kept until this many are; then all are dropped and parsed again.
    static constexpr std::size_t kMaxParsed = 4096;

    // By the address of the rule's text; the text is compared as well, as a
    // later page's rule, or a later string, may take the address of an
    // earlier one.
    std::unordered_map<const std::string*, Parsed> parsed_;
};

}  // namespace vellis::native
