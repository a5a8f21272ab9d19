// The page's elements as litehtml's style cascade sees them, with three
// shortcuts through it that give litehtml's own results:
// - a rule whose rightmost tag is not the element's is turned down before
//   litehtml's two virtual calls for it (every rule of the sheets is tried
//   on every element);
// - a rule's declarations are parsed once per page (RuleDeclarations);
// - inherited properties are answered once per element while its subtree
//   parses its styles (InheritedLookups): the element's parse_styles opens
//   the lookups around litehtml's.
#pragma once

#include <memory>
#include <string>

#include <litehtml/litehtml.h>

#include "render/litehtml/inherited_lookups.h"
#include "render/litehtml/rule_declarations.h"

namespace vellis::native {

template <typename Base>
class CascadedElement : public Base {
public:
    // `rules`: the page's, kept while the element lives.
    CascadedElement(const std::shared_ptr<litehtml::document>& document, RuleDeclarations& rules)
        : Base(document), rules_(rules) {}

    using Base::select;
    int select(const litehtml::css_selector& selector, bool apply_pseudo) override {
        // litehtml's first test of a rule, which it makes last of all here.
        const std::string& tag = selector.m_right.m_tag;
        const bool any = tag.empty() || (tag.size() == 1 && tag[0] == '*');
        if (!any && tag != this->m_tag) return litehtml::select_no_match;
        return Base::select(selector, apply_pseudo);
    }

    void add_style(const std::string& style, const std::string& baseurl) override {
        rules_.AddTo(this->m_style, style, baseurl, *this);
    }

    const char* get_style_property(const char* name, bool inherited, const char* def) const override {
        if (!inherited || !inherited_.open()) return Base::get_style_property(name, inherited, def);
        return inherited_.LookUp(*this, this->m_style, name, def);
    }

protected:
    InheritedLookups& inherited_lookups() { return inherited_; }

private:
    RuleDeclarations& rules_;
    mutable InheritedLookups inherited_;
};

}  // namespace vellis::native
