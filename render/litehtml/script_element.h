// <sub> and <sup>: litehtml 0.6 parses vertical-align: sub and super but
// places such text on the line's baseline. Laid out as inline blocks (see
// the master sheet), these move their baseline by the amount browsers
// take: a fifth of the parent's font size plus one pixel down for sub, a
// third plus one up for super, and the line grows to hold them.
#pragma once

#include <memory>

#include <litehtml/litehtml.h>

#include "render/litehtml/element_fonts.h"

namespace vellis::native {

class ScriptElement final : public litehtml::html_tag, public PreparedFont {
public:
    ScriptElement(const std::shared_ptr<litehtml::document>& document, std::shared_ptr<const FlowContext> context);
    // Its font at the exact size browsers give it (see element_fonts.h);
    // its own line is as tall as its font's: the line height it inherits
    // counts for the line it is in (see line_fitting.h), not inside it.
    void parse_styles(bool is_reparse) override;
    int get_base_line() override;
    // How far browsers move its baseline up from the line's (down when
    // negative), pixels; 0 when it is not laid out as an inline block.
    double BaselineShift() const;
    // Its own line's baseline above its bottom edge, before the shift.
    int OwnBaseline() { return litehtml::html_tag::get_base_line(); }

private:
    std::shared_ptr<const FlowContext> context_;
};

}  // namespace vellis::native
