// Elements whose presentational attributes litehtml 0.6 does not turn into
// style: list types (<ol type="a">, matched with their case, which CSS
// attribute selectors in litehtml cannot do) and table cell padding
// (<table cellpadding>). The hints rank below the page's own style sheets.
// Both are blocks whose margins collapse as browsers collapse them (see
// FlowBlock).
#pragma once

#include <memory>

#include <litehtml/litehtml.h>
#include <litehtml/el_td.h>

#include "render/litehtml/flow_block.h"

namespace vellis::native {

// <ol> or <ul>.
class TypedList final : public FlowBlock<litehtml::html_tag> {
public:
    TypedList(const std::shared_ptr<litehtml::document>& document, std::shared_ptr<const FlowContext> context);
    void parse_attributes() override;
};

// <td> or <th>: takes its padding from the table's cellpadding attribute.
class TableCell final : public FlowBlock<litehtml::el_td> {
public:
    TableCell(const std::shared_ptr<litehtml::document>& document, std::shared_ptr<const FlowContext> context);
    void parse_attributes() override;
};

// The list-style-type for an <ol>/<ul> type attribute, or null.
const char* ListStyleForType(const char* tag, const char* type);

}  // namespace vellis::native
