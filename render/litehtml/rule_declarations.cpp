/*
 * Looks up a rule's parsed style by the address of its text, parses it when the entry is new or
 * stale, and combines it into the element's style.
 */
#include "render/litehtml/rule_declarations.h"

namespace vellis::native {

void RuleDeclarations::AddTo(litehtml::style& style, const std::string& declarations, const std::string& baseurl,
                             const litehtml::element& element) {
    if (declarations.find("var(") != std::string::npos) {
        style.add(declarations.c_str(), baseurl.c_str(), &element);
        return;
    }
    // Done before the reference below is taken, which clear() would leave dangling.
    if (parsed_.size() >= kMaxParsed && parsed_.count(&declarations) == 0) parsed_.clear();
    Parsed& parsed = parsed_[&declarations];
    if (parsed.declarations != declarations || parsed.baseurl != baseurl || parsed.declarations.empty()) {
        parsed.declarations = declarations;
        parsed.baseurl = baseurl;
        parsed.style.clear();
        // No element is needed here, as texts with var() have already returned.
        parsed.style.add(declarations.c_str(), baseurl.c_str(), nullptr);
    }
    style.combine(parsed.style);
}

}  // namespace vellis::native
