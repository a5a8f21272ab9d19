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
#include "render/litehtml/cascaded_element.h"

namespace vellis::native {

template <typename Base>
class InlineElement : public CascadedElement<Base>, public PreparedFont {
public:
    InlineElement(const std::shared_ptr<litehtml::document>& document, std::shared_ptr<const FlowContext> context)
        : CascadedElement<Base>(document, context->rule_declarations()),
          context_(std::move(context)) {}

    void parse_styles(bool is_reparse) override {
        this->prepared_font_size_ = PrepareElementFont(*this, this->m_style, *context_, is_reparse);
        {
            const StyleAttributeAside aside(this->m_attrs);
            const InheritedLookups::Open lookups(this->inherited_lookups());
            Base::parse_styles(is_reparse);
        }
        ResolveExLengths(context_->XHeightOf(this->m_font), this->m_css_margins, this->m_css_padding,
                         {&this->m_css_width, &this->m_css_height});
        if (const std::optional<double> exact = ExactLineHeight(*this)) {
            this->m_line_height = static_cast<int>(std::lround(*exact));
        }
    }

private:
    std::shared_ptr<const FlowContext> context_;
};

}  // namespace vellis::native
