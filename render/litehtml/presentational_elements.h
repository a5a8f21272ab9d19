// Elements whose presentational attributes litehtml 0.6 does not turn into
// style: list types (<ol type="a">, matched with their case, which CSS
// attribute selectors in litehtml cannot do), table cell padding
// (<table cellpadding>) and column widths (<col width>). The hints rank below the page's own style sheets.
// Both are blocks whose margins collapse as browsers collapse them (see
// FlowBlock).
#pragma once

#include <memory>
#include <string>
#include <vector>

#include <litehtml/litehtml.h>
#include <litehtml/el_table.h>
#include <litehtml/el_td.h>
#include <litehtml/el_tr.h>

#include "render/litehtml/flow_block.h"

namespace vellis::native {

// <ol> or <ul>.
class TypedList final : public FlowBlock<litehtml::html_tag> {
public:
    TypedList(const std::shared_ptr<litehtml::document>& document, std::shared_ptr<const FlowContext> context);
    void parse_attributes() override;
};

// <table>: keeps its <col> and <colgroup> elements, which litehtml drops,
// for the widths they give the columns; its border spacing in whole pixels
// as browsers keep it (cut down, where litehtml rounds).
class PageTable final : public CascadedElement<litehtml::el_table> {
public:
    PageTable(const std::shared_ptr<litehtml::document>& document, const std::shared_ptr<const FlowContext>& context);
    void parse_attributes() override;
    void parse_styles(bool is_reparse) override;
    bool appendChild(const litehtml::element::ptr& element) override;

    // The width the table's columns give its column `index` (from 0), as
    // CSS, or empty; and how many columns from the first reach the last
    // that gives one (0: none does).
    std::string ColumnWidth(std::size_t index) const;
    std::size_t ColumnsWithWidths() const { return column_widths_.size(); }

private:
    // Columns a table's col elements may give widths: as many as browsers
    // let a cell span.
    static constexpr std::size_t kMaxColumns = 1000;

    litehtml::elements_vector columns_;
    std::vector<std::string> column_widths_;  // one per column, from parse_attributes()
};

// <tr>: litehtml's, with the shortcuts through the cascade.
using TableRow = CascadedElement<litehtml::el_tr>;

// <td> or <th>: takes its padding from the table's cellpadding attribute,
// and its width, when it has none, from the PageTable's <col> (or
// <colgroup>) for its column.
//
// litehtml measures a cell's widest content by laying it out at the
// table's width, so that a cell of long text seemed no wider than the
// table and took too little room from the others; browsers share the room
// out by the content's unbroken width. The measure that follows the
// narrowest one is taken again without that limit.
class TableCell final : public FlowBlock<litehtml::el_td> {
public:
    TableCell(const std::shared_ptr<litehtml::document>& document, std::shared_ptr<const FlowContext> context);
    void parse_attributes() override;
    int render(int x, int y, int max_width, bool second_pass) override;

private:
    bool measured_narrowest_ = false;

    // The cell's column in its row, from 0, counting the spans before it;
    // `limit` for any column from `limit` on (the walk ends there).
    std::size_t ColumnIndex(std::size_t limit) const;
};

// The list-style-type for an <ol>/<ul> type attribute, or null.
const char* ListStyleForType(const char* tag, const char* type);

}  // namespace vellis::native
