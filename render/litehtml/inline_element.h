// Elements that are not blocks of the master sheet (span, a, em, font and
// a page's own tags), with their line height as browsers compute it (see
// ExactLineHeight): litehtml took an inherited length in em again from the
// element's own font size, so that the text of an anchor in a heading of a
// page whose body says `line-height: 1.2em` made lines half again as tall.
#pragma once

#include <cmath>
#include <optional>
#include <utility>

#include <litehtml/litehtml.h>

#include "render/litehtml/flow_block.h"

namespace vellis::native {

template <typename Base>
class InlineElement : public Base {
public:
    template <typename... Arguments>
    explicit InlineElement(Arguments&&... arguments) : Base(std::forward<Arguments>(arguments)...) {}

    void parse_styles(bool is_reparse) override {
        Base::parse_styles(is_reparse);
        if (const std::optional<double> exact = ExactLineHeight(*this)) {
            this->m_line_height = static_cast<int>(std::lround(*exact));
        }
    }
};

}  // namespace vellis::native
