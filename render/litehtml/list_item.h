// <li>: a block whose margins collapse as browsers collapse them (see
// FlowBlock), numbered in its list. litehtml's own list item class, which
// numbers items, is not among the installed headers, so the numbering is
// done here: from the list's start attribute, counting the items before,
// and restarting at an item's value attribute.
#pragma once

#include <memory>

#include <litehtml/litehtml.h>

#include "render/litehtml/flow_block.h"

namespace vellis::native {

class ListItem final : public FlowBlock<litehtml::html_tag> {
public:
    ListItem(const std::shared_ptr<litehtml::document>& document, std::shared_ptr<const FlowContext> context);
    int render(int x, int y, int max_width, bool second_pass) override;

private:
    bool HasNumberedMarker() const;
    // Numbers the list's items that are not numbered yet.
    static void NumberItemsOf(const litehtml::element& list);

    bool numbered_ = false;
};

}  // namespace vellis::native
