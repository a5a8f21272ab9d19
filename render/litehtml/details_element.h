// <details>: a block (see FlowBlock) that shows only its summary unless it
// is open, and a summary reading "Details" when the page gives none, as
// browsers show it. The summary's disclosure triangle comes from the master
// style sheet.
#pragma once

#include <memory>

#include <litehtml/litehtml.h>

#include "render/litehtml/flow_block.h"

namespace vellis::native {

class DetailsElement final : public FlowBlock<litehtml::html_tag> {
public:
    DetailsElement(const std::shared_ptr<litehtml::document>& document, std::shared_ptr<const FlowContext> context);
    void parse_styles(bool is_reparse) override;

private:
    // The first summary child, or null.
    litehtml::element::ptr Summary() const;
    void AddDefaultSummary();
};

}  // namespace vellis::native
