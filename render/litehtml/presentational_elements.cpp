/*
 * Turns presentational attributes of lists, tables and cells into style properties, and steers how
 * cells are measured. A PageTable collects its col and colgroup elements while the tree is built,
 * then flattens them into one list of widths in parse_attributes(). Each TableCell looks up its
 * nearest table in its own parse_attributes() and takes padding and column width from it, so the
 * table's list must be filled before its cells are parsed. Later, TableCell::render() tells
 * litehtml's measuring passes from real layout and reports only the latter to the flow context.
 */
#include "render/litehtml/presentational_elements.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>

namespace vellis::native {
namespace {

bool IsDigits(const char* text) {
    if (*text == '\0') return false;
    for (; *text != '\0'; ++text) {
        if (*text < '0' || *text > '9') return false;
    }
    return true;
}

// A span or colspan attribute's count of columns: 1 when absent or not a count.
int SpanOf(const litehtml::element& element, const char* attribute) {
    const char* span = element.get_attr(attribute);
    // Fewer than four digits keeps the value at 999 or less, so atoi cannot overflow. "0" is
    // raised to 1, and "1000" counts as 1 like any other unusable value.
    return span != nullptr && IsDigits(span) && std::strlen(span) < 4 ? std::max(1, std::atoi(span)) : 1;
}

// A width attribute as CSS: a bare number is pixels.
std::string WidthOf(const litehtml::element& element) {
    const char* width = element.get_attr("width");
    if (width == nullptr || *width == '\0') return {};
    // "120" becomes "120px", while "50%" is passed on unchanged.
    return IsDigits(width) ? std::string(width) + "px" : std::string(width);
}

bool IsTag(const litehtml::element& element, const char* tag) { return std::strcmp(element.get_tagName(), tag) == 0; }

}  // namespace

PageTable::PageTable(const std::shared_ptr<litehtml::document>& document,
                     const std::shared_ptr<const FlowContext>& context)
    : CascadedElement<litehtml::el_table>(document, context->rule_declarations()) {}

void PageTable::parse_styles(bool is_reparse) {
    litehtml::el_table::parse_styles(is_reparse);
    // With collapsed borders the values the base class has set are left alone.
    if (m_border_collapse != litehtml::border_collapse_separate) return;
    // Browsers keep the spacing in whole pixels, cut down: 0.3em of 16px is 4.
    struct Spacing {
        const char* property;
        int& pixels;
    };
    // Each Spacing holds a reference, so assigning to pixels writes the table's own field.
    for (Spacing spacing : {Spacing{"-litehtml-border-spacing-x", m_border_spacing_x},
                            Spacing{"-litehtml-border-spacing-y", m_border_spacing_y}}) {
        const std::optional<double> exact = ExactLength(*this, get_style_property(spacing.property, true, "0px"));
        // The small addition keeps a product that lands just under a whole number, such as
        // 2.9999999, from being cut to 2. A length that cannot be resolved or is negative leaves
        // litehtml's value in place.
        if (exact && *exact >= 0) spacing.pixels = static_cast<int>(std::floor(*exact + 1e-6));
    }
}

bool PageTable::appendChild(const litehtml::element::ptr& element) {
    if (element && (IsTag(*element, "col") || IsTag(*element, "colgroup"))) {
        // Returning true reports the element as accepted although the base class never gets it;
        // columns_ keeps it alive for parse_attributes().
        columns_.push_back(element);
        return true;
    }
    return litehtml::el_table::appendChild(element);
}

void PageTable::parse_attributes() {
    // The columns are all in place once the page is built: taken out once,
    // each cell finds its column's width without walking them.
    const auto add = [&](int span, const std::string& width) {
        // Columns past kMaxColumns are dropped, so large spans on many col elements cannot grow
        // the list without bound.
        for (int i = 0; i < span && column_widths_.size() < kMaxColumns; ++i) column_widths_.push_back(width);
    };
    for (const litehtml::element::ptr& child : columns_) {
        if (IsTag(*child, "col")) {
            add(SpanOf(*child, "span"), WidthOf(*child));
        } else if (IsTag(*child, "colgroup")) {
            // A colgroup's own span counts only when it holds no col; its width is the fallback
            // for each col without one. A colgroup of width 50 holding a col of span 2 and a col
            // of width 80 gives 50px, 50px, 80px.
            bool has_columns = false;
            for (std::size_t j = 0; j < child->get_children_count(); ++j) {
                const litehtml::element::ptr col = child->get_child(static_cast<int>(j));
                if (!IsTag(*col, "col")) continue;
                has_columns = true;
                const std::string width = WidthOf(*col);
                add(SpanOf(*col, "span"), width.empty() ? WidthOf(*child) : width);
            }
            if (!has_columns) add(SpanOf(*child, "span"), WidthOf(*child));
        }
    }
    // Trailing columns without a width give nothing.
    while (!column_widths_.empty() && column_widths_.back().empty()) column_widths_.pop_back();
    // The base call comes last because it goes on to the children, whose cells read
    // column_widths_.
    litehtml::el_table::parse_attributes();
}

std::string PageTable::ColumnWidth(std::size_t index) const {
    return index < column_widths_.size() ? column_widths_[index] : std::string();
}

// Null means no hint is added, which covers other tags, a missing type and unknown values. Unlike
// for "ol", the names for "ul" match in any case.
const char* ListStyleForType(const char* tag, const char* type) {
    if (tag == nullptr || type == nullptr) return nullptr;
    if (std::strcmp(tag, "ol") == 0) {
        // Case matters: "a" and "A" are different numberings.
        if (std::strcmp(type, "1") == 0) return "decimal";
        if (std::strcmp(type, "a") == 0) return "lower-alpha";
        if (std::strcmp(type, "A") == 0) return "upper-alpha";
        if (std::strcmp(type, "i") == 0) return "lower-roman";
        if (std::strcmp(type, "I") == 0) return "upper-roman";
        return nullptr;
    }
    if (std::strcmp(tag, "ul") == 0) {
        if (litehtml::t_strcasecmp(type, "disc") == 0) return "disc";
        if (litehtml::t_strcasecmp(type, "circle") == 0) return "circle";
        if (litehtml::t_strcasecmp(type, "square") == 0) return "square";
    }
    return nullptr;
}

TypedList::TypedList(const std::shared_ptr<litehtml::document>& document, std::shared_ptr<const FlowContext> context)
    : FlowBlock<litehtml::html_tag>(document, std::move(context)) {}

void TypedList::parse_attributes() {
    if (const char* style = ListStyleForType(get_tagName(), get_attr("type"))) {
        m_style.add_property("list-style-type", style, nullptr, false, this);
    }
    FlowBlock<litehtml::html_tag>::parse_attributes();
}

TableCell::TableCell(const std::shared_ptr<litehtml::document>& document, std::shared_ptr<const FlowContext> context)
    : FlowBlock<litehtml::el_td>(document, std::move(context)) {}

void TableCell::parse_attributes() {
    for (litehtml::element::ptr ancestor = parent(); ancestor; ancestor = ancestor->parent()) {
        // The walk ends at the first table found, so a cell of a nested table takes nothing from
        // the outer one.
        if (std::strcmp(ancestor->get_tagName(), "table") != 0) continue;
        const char* padding = ancestor->get_attr("cellpadding");
        if (padding != nullptr && IsDigits(padding)) {
            m_style.add_property("padding", (std::string(padding) + "px").c_str(), nullptr, false, this);
        }
        const auto* table = dynamic_cast<const PageTable*>(ancestor.get());
        // A width attribute on the cell wins over the column's, even an empty one, since only its
        // absence is tested.
        if (table != nullptr && table->ColumnsWithWidths() > 0 && get_attr("width") == nullptr) {
            const std::string width = table->ColumnWidth(ColumnIndex(table->ColumnsWithWidths()));
            if (!width.empty()) m_style.add_property("width", width.c_str(), nullptr, false, this);
        }
        break;
    }
    FlowBlock<litehtml::el_td>::parse_attributes();
}

int TableCell::render(int x, int y, int max_width, bool second_pass) {
    // litehtml measures a cell at (0, 0) twice: at width 1, then at the table's.
    const bool measuring_widest = measured_narrowest_ && x == 0 && y == 0;
    // Set anew on every call, after the previous call's value has been read above: a width-1
    // measure marks just the call that follows it.
    measured_narrowest_ = x == 0 && y == 0 && max_width == 1;
    const bool measuring_only = measured_narrowest_ || measuring_widest;
    // This object lives until the function returns, so it spans the second, unlimited layout below
    // as well.
    const FlowContext::Measuring measuring(flow_context(), measuring_only);
    const litehtml::element::ptr row = parent();
    if (!measuring_only && row) flow_context().BeginCell(*row);
    const int width = FlowBlock<litehtml::el_td>::render(x, y, max_width, second_pass);
    if (!measuring_only && row) {
        // The height of a cell spanning several rows does not belong to this row alone, so none is
        // passed for it.
        flow_context().EndCell(*row, SpanOf(*this, "rowspan") > 1 ? std::nullopt : std::optional<int>(height()));
    }
    if (!measuring_widest) return width;
    // Content whose width follows the room it is given (a picture of 100%)
    // is measured at the table's width, as litehtml measures it.
    constexpr int kUnlimited = 1 << 20;
    const int unlimited = FlowBlock<litehtml::el_td>::render(x, y, kUnlimited, second_pass);
    // A result of 524288 or more means the content stretched with the room offered, and the
    // earlier width stands. Otherwise the larger of the two is returned, so the extra layout can
    // widen the measure but not narrow it.
    return unlimited < kUnlimited / 2 ? std::max(width, unlimited) : width;
}

// Sums the colspans of the td and th cells before this one: after a cell of colspan 2 and a plain
// one, the index is 3. A wide span can carry the sum past `limit`, for which ColumnWidth() gives
// an empty string.
std::size_t TableCell::ColumnIndex(std::size_t limit) const {
    const litehtml::element::ptr row = parent();
    if (!row) return 0;
    std::size_t column = 0;
    for (std::size_t i = 0; i < row->get_children_count() && column < limit; ++i) {
        const litehtml::element::ptr cell = row->get_child(static_cast<int>(i));
        if (cell.get() == this) break;
        if (IsTag(*cell, "td") || IsTag(*cell, "th")) column += SpanOf(*cell, "colspan");
    }
    return column;
}

}  // namespace vellis::native
