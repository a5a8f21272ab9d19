// Elements that are not blocks of the master sheet (span, a, em, font and
// a page's own tags), with their line height as browsers compute it (see
// ExactLineHeight): litehtml took an inherited length in em again from the
// element's own font size, so that the text of an anchor in a heading of a
// page whose body says `line-height: 1.2em` made lines half again as tall;
// and their lengths in ex (see ResolveExLengths).
#pragma once

#include <cmath>
#include <memory>
#include <optional>
#include <string>
#include <utility>

#include <litehtml/litehtml.h>

#include "render/litehtml/element_fonts.h"
#include "render/litehtml/flow_block.h"
#include "render/litehtml/inherited_lookups.h"

namespace vellis::native {

template <typename Base>
class InlineElement : public Base, public PreparedFont {
public:
    InlineElement(const std::shared_ptr<litehtml::document>& document, std::shared_ptr<const FlowContext> context)
        : Base(document), context_(std::move(context)) {}

    void parse_styles(bool is_reparse) override {
        this->prepared_font_size_ = PrepareElementFont(*this, this->m_style, *context_, is_reparse);
        {
            const StyleAttributeAside aside(this->m_attrs);
            const InheritedLookups::Open lookups(inherited_);
            Base::parse_styles(is_reparse);
        }
        ResolveExLengths(context_->XHeightOf(this->m_font), this->m_css_margins, this->m_css_padding,
                         {&this->m_css_width, &this->m_css_height});
        if (const std::optional<double> exact = ExactLineHeight(*this)) {
            this->m_line_height = static_cast<int>(std::lround(*exact));
        }
    }

    const char* get_style_property(const char* name, bool inherited, const char* def) const override {
        if (!inherited || !inherited_.open()) return Base::get_style_property(name, inherited, def);
        return inherited_.LookUp(*this, this->m_style, name, def);
    }

    void add_style(const std::string& style, const std::string& baseurl) override {
        context_->rule_declarations().AddTo(this->m_style, style, baseurl, *this);
    }

private:
    std::shared_ptr<const FlowContext> context_;
    mutable InheritedLookups inherited_;
};

}  // namespace vellis::native
