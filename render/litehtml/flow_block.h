// Block containers whose vertical margins collapse the way browsers
// collapse them. litehtml 0.6 places a block by its own top margin before
// the margin of its first child has been folded into it, never collapses a
// margin with that of a sibling that has a bottom border or padding, and
// gives an empty block both of its margins. Here, before a block is placed:
// - a block that collapses with its first child takes that child's top
//   margin (through any depth of such blocks) as its own;
// - a block after a sibling whose bottom margin litehtml keeps apart keeps
//   only what its own top margin adds beyond that margin;
// - an empty block lets the margins around it collapse through it;
// - gaps are rounded to whole pixels with the fraction carried on to the
//   next gap: browsers keep margins such as 1.33em fractional and draw
//   each block's text at the nearest pixel, so that rounding each margin on
//   its own would move every block after a few headings by a pixel or two;
// - in quirks mode, margins that browsers take from their own style sheet
//   as "quirky" (written with a leading + in the master sheet) vanish at
//   the top of the body and of a table cell and at the bottom of a cell,
//   and a block with no text of its own builds its lines from its inline
//   content alone, without its own font's line height;
// - a border whose style is none takes no room.
#pragma once

#include <cstddef>
#include <memory>
#include <unordered_map>

#include <litehtml/litehtml.h>

#include "render/litehtml/document_mode.h"

namespace vellis::native {

// What the blocks of one parsed page share: the page's mode, and where each
// element stands among its parent's children (litehtml keeps no sibling
// links), found once per parent.
// The carried fraction and the gaps decided belong to one layout of the
// page, made in document order.
class FlowContext {
public:
    explicit FlowContext(DocumentMode mode) : mode_(mode) {}
    DocumentMode mode() const { return mode_; }
    // The child's index among the parent's children.
    std::size_t IndexOf(const litehtml::element& parent, const litehtml::element& child) const;

    // Before each layout of the page.
    void BeginLayout() const;
    // The whole-pixel gap above the block, at least `at_least`, for a gap
    // of `exact` pixels; decided once per layout.
    int RoundedGap(const litehtml::element& block, double exact, int at_least) const;
    // The block's top margin with its first children's folded in, before
    // rounding, as decided for this layout; `fallback` when not recorded.
    double ExactTopMargin(const litehtml::element& block, double fallback) const;
    void RecordExactTopMargin(const litehtml::element& block, double exact) const;

private:
    DocumentMode mode_;
    mutable std::unordered_map<const litehtml::element*, std::size_t> indexes_;
    mutable double carry_ = 0;
    mutable std::unordered_map<const litehtml::element*, int> gaps_;
    mutable std::unordered_map<const litehtml::element*, double> exact_tops_;
};

// The margins an element's box takes once the rules above apply, given the
// margins litehtml computed from the element's style.
void CollapseFlowMargins(const litehtml::element& block, litehtml::margins& margins, const FlowContext& context,
                         int parent_width);

// The first of the rules above alone, for the body: its top margin with
// its first children's folded in.
void FoldFirstChildrenTopMargin(const litehtml::element& block, litehtml::margins& margins,
                                const FlowContext& context, int parent_width);

// litehtml keeps the bottom margin of a last child with a bottom border or
// padding inside its parent; browsers collapse it through the parent's
// bottom edge. After the parent's layout: its content height without that
// margin, and its bottom margin with it.
void CollapseLastChildBottomMargin(const litehtml::element& block, litehtml::position& content,
                                   litehtml::margins& margins);

// litehtml keeps the width of a border whose style is none or hidden (as
// after `border-bottom: 2px solid; border-style: none`); such a border has
// no width.
void DropBordersWithoutStyle(litehtml::css_borders& css, litehtml::margins& widths);

// Whether the block's lines hold text of its own (not only text inside its
// inline elements): text, or white space between two inline elements.
bool HoldsOwnLineText(const litehtml::element& block);

template <typename Base>
class FlowBlock : public Base {
public:
    FlowBlock(const std::shared_ptr<litehtml::document>& document, std::shared_ptr<const FlowContext> context)
        : Base(document), context_(std::move(context)) {}

    void calc_outlines(int parent_width) override {
        Base::calc_outlines(parent_width);
        CollapseFlowMargins(*this, this->m_margins, *context_, parent_width);
    }

    int render(int x, int y, int max_width, bool second_pass) override {
        const int width = Base::render(x, y, max_width, second_pass);
        CollapseLastChildBottomMargin(*this, this->m_pos, this->m_margins);
        return width;
    }

    // litehtml computes the margins of list items and tables only as it
    // lays them out, after it has collapsed them with the previous ones.
    // White space that would start a line is left out: litehtml would open
    // a line for it, below floats that fill the width, and the floats
    // after it would follow that line instead of sitting beside the first.
    int place_element(const litehtml::element::ptr& element, int max_width) override {
        if (StartsLineWithSpace(*element)) {
            element->skip(true);
            return 0;
        }
        const litehtml::style_display display = element->get_display();
        if (display == litehtml::display_list_item || display == litehtml::display_table) {
            element->calc_outlines(max_width);
        }
        return Base::place_element(element, max_width);
    }

    void parse_styles(bool is_reparse) override {
        Base::parse_styles(is_reparse);
        DropBordersWithoutStyle(this->m_css_borders, this->m_borders);
        // A list item's marker is text of its own.
        if (context_->mode() == DocumentMode::Quirks && this->get_display() != litehtml::display_list_item &&
            !HoldsOwnLineText(*this)) {
            this->m_line_height = 0;
            this->m_font_metrics = litehtml::font_metrics();
        }
    }

private:
    // Collapsible white space before anything of the line it would start.
    bool StartsLineWithSpace(const litehtml::element& element) const {
        if (!element.is_white_space() || element.get_display() != litehtml::display_inline_text) return false;
        const litehtml::white_space ws = this->get_white_space();
        if (ws != litehtml::white_space_normal && ws != litehtml::white_space_nowrap &&
            ws != litehtml::white_space_pre_line) {
            return false;
        }
        return this->m_boxes.empty() || this->m_boxes.back()->get_type() != litehtml::box_line ||
               this->m_boxes.back()->is_empty();
    }

    std::shared_ptr<const FlowContext> context_;
};

}  // namespace vellis::native
