// <input>, <button>, <select> and <textarea>: boxes of the sizes browsers
// give them (the master sheet sets their fonts, edges and widths), holding
// the text a browser shows in them: a button's label, the first option of
// a select, a file field's button and note. Nothing can be typed or
// pressed: a picture of the page has no use for it.
#pragma once

#include <memory>

#include <litehtml/litehtml.h>

#include "render/litehtml/flow_block.h"

namespace vellis::native {

class FormControl final : public FlowBlock<litehtml::html_tag> {
public:
    FormControl(const std::shared_ptr<litehtml::document>& document, std::shared_ptr<const FlowContext> context);
    void parse_styles(bool is_reparse) override;

private:
    void AddText(const litehtml::element::ptr& parent, const char* text);
    bool shown_ = false;  // the control's own text has been added
};

}  // namespace vellis::native
