// <sub> and <sup>: litehtml 0.6 parses vertical-align: sub and super but
// places such text on the line's baseline. Laid out as inline blocks (see
// the master sheet), these move their baseline by the amount browsers
// take: a fifth of the parent's font size plus one pixel down for sub, a
// third plus one up for super, and the line grows to hold them.
#pragma once

#include <memory>

#include <litehtml/litehtml.h>

namespace vellis::native {

class ScriptElement final : public litehtml::html_tag {
public:
    explicit ScriptElement(const std::shared_ptr<litehtml::document>& document);
    int get_base_line() override;
};

}  // namespace vellis::native
