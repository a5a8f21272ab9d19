// Elements whose presentational attributes litehtml 0.6 does not turn into
// style: list types (<ol type="a">, matched with their case, which CSS
// attribute selectors in litehtml cannot do) and table cell padding
// (<table cellpadding>). The hints rank below the page's own style sheets.
#pragma once

#include <memory>

#include <litehtml/litehtml.h>
#include <litehtml/el_td.h>

namespace vellis::native {

// <ol> or <ul> with a type attribute.
class TypedList final : public litehtml::html_tag {
public:
    explicit TypedList(const std::shared_ptr<litehtml::document>& document);
    void parse_attributes() override;
};

// <td> or <th>: takes its padding from the table's cellpadding attribute.
class TableCell final : public litehtml::el_td {
public:
    explicit TableCell(const std::shared_ptr<litehtml::document>& document);
    void parse_attributes() override;
};

// The list-style-type for an <ol>/<ul> type attribute, or null.
const char* ListStyleForType(const char* tag, const char* type);

}  // namespace vellis::native
