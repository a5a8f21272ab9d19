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
//   the top of the body and of a table cell and at the bottom of a cell;
//   in both quirks modes, a block with no text of its own builds its lines
//   from its inline content alone, without its own font's line height;
// - a border whose style is none takes no room;
// - line heights are kept as browsers compute them: a length in em or per
//   cent is taken at the element that sets it and inherited as that
//   length (litehtml takes it again at each element, from its own font
//   size: 1.2em of a page's 16 pixels became 29 pixels in a heading), and
//   fractional line heights (19.2 pixels) are spread over the lines, each
//   a pixel taller where the fractions carried from the lines and gaps
//   before add up to one;
// - each line is as tall as its inline boxes make it (line_fitting.h).
#pragma once

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <memory_resource>
#include <optional>
#include <string>
#include <unordered_map>
#include <unordered_set>

#include <litehtml/litehtml.h>

#include "render/litehtml/address_table.h"
#include "render/litehtml/cascaded_element.h"
#include "render/litehtml/document_mode.h"
#include "render/litehtml/element_fonts.h"
#include "render/litehtml/keyword_font_sizes.h"
#include "render/litehtml/line_filling.h"
#include "render/litehtml/line_fitting.h"
#include "render/litehtml/multi_column.h"
#include "render/litehtml/rule_declarations.h"

namespace vellis::native {

// What a font of the page gives the lines it is in, in whole pixels as
// browsers round them.
struct LineFont {
    int ascent = 0;       // above the baseline in a line of `line-height: normal`
    int descent = 0;      // below it
    int text_ascent = 0;  // the face's own ascent and descent, without its line gap
    int text_descent = 0;
    double x_height = 0;  // unrounded: what an ex is
};

// What the blocks of one parsed page share: the page's mode, and where each
// element stands among its parent's children (litehtml keeps no sibling
// links), found once per parent and layout.
// The carried fraction and the gaps decided belong to one layout of the
// page, made in document order.
class FlowContext {
public:
    // `fonts`: what a font of the page gives the lines (nothing for an
    // unknown font); `text_width`: the unrounded width of a text in a font
    // of the page.
    using FontLookup = std::function<std::optional<LineFont>(litehtml::uint_ptr font)>;
    using TextWidths = std::function<double(const std::string& text, litehtml::uint_ptr font)>;
    explicit FlowContext(DocumentMode mode, FontLookup fonts = {}, TextWidths text_width = {})
        : mode_(mode), fonts_(std::move(fonts)), text_width_(std::move(text_width)) {}
    DocumentMode mode() const { return mode_; }
    std::optional<LineFont> LineFontOf(litehtml::uint_ptr font) const {
        return fonts_ ? fonts_(font) : std::nullopt;
    }
    double XHeightOf(litehtml::uint_ptr font) const {
        const std::optional<LineFont> line = LineFontOf(font);
        return line ? line->x_height : 0;
    }
    // The unrounded width of a piece of text (see IsTextPiece) as laid out;
    // its whole-pixel one where the text litehtml measured is not its own
    // (transformed text, a tab). The same in every layout of the parse: the
    // piece's text, its font and the piece after it do not change.
    double ExactWidthOf(litehtml::element& piece) const;
    // The child's index among the parent's children.
    std::size_t IndexOf(const litehtml::element& parent, const litehtml::element& child) const;
    // Whether a child of the parent after the one at `index` takes part in
    // its flow (see EndsFlow).
    bool FlowsAfter(const litehtml::element& parent, std::size_t index) const;

    // Before each layout of the page.
    void BeginLayout() const;
    // After it: the records that only a layout reads go, and with them the
    // memory they took, before the page is drawn. Asked again, they are
    // found again as the next layout needs them.
    void EndLayout() const;
    // The whole-pixel gap above the block, at least `at_least`, for a gap
    // of `exact` pixels; decided once per layout.
    int RoundedGap(const litehtml::element& block, double exact, int at_least) const;
    // The same for another vertical length of the flow (a padding), kept by
    // its address.
    int RoundedEdge(const void* edge, double exact) const;
    // The block's top margin with its first children's folded in, before
    // rounding, as decided for this layout; `fallback` when not recorded.
    double ExactTopMargin(const litehtml::element& block, double fallback) const;
    void RecordExactTopMargin(const litehtml::element& block, double exact) const;
    // The elements' sizes from the keywords (see KeywordFontSize), found
    // while the styles are parsed: an element's own, or its nearest
    // recorded ancestor's (medium when none is).
    std::optional<KeywordSize> KeywordSizeOf(const litehtml::element& element) const;
    bool HasKeywordSize(const litehtml::element& element) const { return keyword_sizes_.count(&element) != 0; }
    void RecordKeywordSize(const litehtml::element& element, std::optional<KeywordSize> size) const {
        keyword_sizes_[&element] = size;
    }

    // The extent an element's inline box gives lines (InlineBoxExtent),
    // found once per layout.
    std::optional<LineExtent> KnownInlineBox(const litehtml::element& element) const {
        const auto found = inline_boxes_.find(&element);
        return found == inline_boxes_.end() ? std::nullopt : std::optional<LineExtent>(found->second);
    }
    void RecordInlineBox(const litehtml::element& element, const LineExtent& extent) const {
        inline_boxes_[&element] = extent;
    }

    // The fraction carried into the block's first line, and the one its
    // lines carry on (see RoundedGap); decided once per layout.
    double CarryBeforeLines(const litehtml::element& block) const;
    void CarryAfterLines(const litehtml::element& block, double carry) const;

    // The cells of a table row stand side by side: each starts from the
    // fraction carried into the row, and the row carries on the fraction
    // of its tallest cell by exact height (`height`: the cell's whole
    // pixels, nothing for a cell spanning rows, which does not size its
    // row). Left alone by layouts made only to measure.
    void BeginCell(const litehtml::element& row) const;
    void EndCell(const litehtml::element& row, std::optional<int> height) const;

    // While one lives, a layout made only to measure content (a table
    // cell's narrowest and widest) decides no gap and no carried fraction,
    // and leaves the carry as it found it: the layout that places the
    // content decides them.
    class Measuring {
    public:
        Measuring(const FlowContext& context, bool measuring);
        ~Measuring();
        Measuring(const Measuring&) = delete;
        Measuring& operator=(const Measuring&) = delete;

    private:
        const FlowContext* context_;
        double carry_;
    };

    // While one lives, blocks are laid out only for the top margins they
    // give a parent that collapses with them (see CollapseFlowMargins),
    // before that parent's own margin is decided.
    class FoldingFirstChildren {
    public:
        explicit FoldingFirstChildren(const FlowContext& context) : context_(context) { ++context_.folding_; }
        ~FoldingFirstChildren() { --context_.folding_; }
        FoldingFirstChildren(const FoldingFirstChildren&) = delete;
        FoldingFirstChildren& operator=(const FoldingFirstChildren&) = delete;

    private:
        const FlowContext& context_;
    };
    bool FoldsFirstChildren() const { return folding_ > 0; }

    // The page's style-sheet rules, parsed once each.
    RuleDeclarations& rule_declarations() const { return rule_declarations_; }

private:
    DocumentMode mode_;
    double KerningWithNext(const litehtml::element& piece, const std::string& text, litehtml::uint_ptr font) const;
    double KerningBetween(const std::string& last, const std::string& first, litehtml::uint_ptr font,
                          litehtml::uint_ptr next_font) const;

    FontLookup fonts_;
    TextWidths text_width_;
    // The records of a layout are hundreds of thousands on a long page; they
    // take memory of their own, handed back whole by EndLayout, where nodes
    // of the common heap would be left scattered among the page's. Declared
    // before the records, which it outlives.
    mutable std::pmr::unsynchronized_pool_resource layout_memory_;
    template <typename Key, typename Value>
    using LayoutRecords = std::pmr::unordered_map<const Key*, Value>;
    // What every layout of the parse reads the same (see ExactWidthOf): the
    // words' unrounded widths and the kerning between two characters in a
    // pair of fonts, at most so many of each.
    static constexpr std::size_t kMaxExactWidths = 1 << 16;
    mutable AddressTable<litehtml::element, double> exact_widths_;
    mutable bool exact_widths_overflowed_ = false;  // emptied for want of room in this layout
    struct KerningKey {
        litehtml::uint_ptr font = 0;
        litehtml::uint_ptr next_font = 0;
        uint32_t last = 0;  // the characters' UTF-8 bytes
        uint32_t first = 0;
        uint32_t sizes = 0;  // and their lengths
        bool operator==(const KerningKey& other) const {
            return font == other.font && next_font == other.next_font && last == other.last &&
                   first == other.first && sizes == other.sizes;
        }
    };
    struct KerningKeyHash {
        std::size_t operator()(const KerningKey& key) const {
            std::size_t hash = std::hash<uint64_t>()(uint64_t{key.last} << 32 | key.first);
            hash ^= std::hash<litehtml::uint_ptr>()(key.font) + 0x9e3779b97f4a7c15ULL + (hash << 6) + (hash >> 2);
            hash ^= std::hash<litehtml::uint_ptr>()(key.next_font) + 0x9e3779b97f4a7c15ULL + (hash << 6) + (hash >> 2);
            return hash;
        }
    };
    mutable std::unordered_map<KerningKey, double, KerningKeyHash> kernings_;
    // Each child's index among its parent's children, found for all the
    // children of a parent at once; one array, handed back by EndLayout.
    mutable AddressTable<litehtml::element, std::size_t> indexes_;
    // The white space that FlowsAfter found last: the parent's children
    // after `from` and before `end` are all white space.
    struct SpaceRun {
        const litehtml::element* parent = nullptr;
        std::size_t from = 0;
        std::size_t end = 0;
    };
    mutable SpaceRun space_run_;
    mutable double carry_ = 0;
    mutable int measuring_ = 0;  // Measuring scopes alive
    mutable int folding_ = 0;    // FoldingFirstChildren scopes alive
    mutable LayoutRecords<litehtml::element, int> gaps_{&layout_memory_};
    mutable LayoutRecords<void, int> edges_{&layout_memory_};
    mutable LayoutRecords<litehtml::element, double> exact_tops_{&layout_memory_};
    mutable LayoutRecords<litehtml::element, double> carries_before_lines_{&layout_memory_};
    mutable std::pmr::unordered_set<const litehtml::element*> carries_after_lines_{&layout_memory_};
    struct RowCarry {
        double start = 0;  // carried into the row
        // Over the cells that size the row: the largest whole height and
        // the largest whole height with the fraction carried out of it.
        bool sized = false;
        int whole = 0;
        double exact = 0;
    };
    mutable LayoutRecords<litehtml::element, RowCarry> rows_{&layout_memory_};
    mutable LayoutRecords<litehtml::element, LineExtent> inline_boxes_{&layout_memory_};
    // Found while the styles are parsed, and read again when they are
    // parsed again: kept for the page's life.
    mutable std::unordered_map<const litehtml::element*, std::optional<KeywordSize>> keyword_sizes_;
    mutable RuleDeclarations rule_declarations_;
};

// What a block's own style says of its top and bottom margins.
struct OwnMargins {
    double em_top = 0;  // in pixels where given in em, NaN where not
    double em_bottom = 0;
    bool quirky_top = false;  // see IsQuirkyMargin
    bool quirky_bottom = false;
};
OwnMargins OwnMarginsOf(const litehtml::element& block);

// The margins an element's box takes once the rules above apply, given the
// margins litehtml computed from the element's style.
void CollapseFlowMargins(const litehtml::element& block, const OwnMargins& own, litehtml::margins& margins,
                         const FlowContext& context, int parent_width);

// The first of the rules above alone, for the body: its top margin with
// its first children's folded in.
void FoldFirstChildrenTopMargin(const litehtml::element& block, litehtml::margins& margins,
                                const FlowContext& context, int parent_width);

// litehtml rounds each padding given in em on its own (0.5em of 13px takes
// 7 pixels above and 7 below); browsers keep it fractional. Fractional
// top and bottom paddings are rounded with the fraction carried on, as the
// gaps are.
struct ExactPadding {
    double top = 0;  // 0 where the style gives a whole length, or none in em or px
    double bottom = 0;
};
ExactPadding ExactPaddingOf(const litehtml::element& block);
void RoundFractionalPadding(const ExactPadding& exact, litehtml::margins& padding, const FlowContext& context);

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

// The font size as browsers keep it, fractional (1.17em of 16px is 18.72px,
// where litehtml keeps 19); litehtml's own where the style is not simple.
double ExactFontSize(const litehtml::element& element);

// A length in em or px of the element's style as browsers keep it,
// fractional; nothing for other units.
std::optional<double> ExactLength(const litehtml::element& element, const char* value);

// litehtml takes lengths in ex for none (0 pixels, where browsers take the
// font's x-height): the element's margins, padding, sizes and text indent
// in ex, in pixels of `x_height`.
void ResolveExLengths(double x_height, litehtml::css_margins& margins, litehtml::css_margins& padding,
                      std::initializer_list<litehtml::css_length*> lengths);

// The element's line height as browsers compute it, fractional; nothing
// for `normal` or for units left to litehtml.
std::optional<double> ExactLineHeight(const litehtml::element& element);

// Whether nothing after the element (a descendant of the block, maybe in
// inline elements) takes part in the block's flow.
bool EndsFlow(const litehtml::element& block, const litehtml::element& element, const FlowContext& context);

// Whether the inline content just before the element, going into the
// inline elements and inline blocks it ends with, is white space (a sub or
// sup laid out as an inline block whose text ends with a space): a space
// after it collapses with that one, as in a browser's line of inline text.
bool FollowsWhiteSpace(const litehtml::element& element, const FlowContext& context);

// Whether an element of the display takes part in its parent's flow as a
// block: a block, a list item or a table.
bool IsBlockLevel(litehtml::style_display display);

// Whether the block's lines hold text of its own (not only text inside its
// inline elements): text, or white space between two inline elements.
bool HoldsOwnLineText(const litehtml::element& block);

// A block whose bottom margin the gap after it may take back: litehtml
// keeps the larger of two collapsing margins, so that a gap smaller than
// the block's whole bottom margin is made by making that margin smaller.
class TrimmableBottomMargin {
public:
    virtual void TrimBottomMargin(int margin) = 0;

protected:
    ~TrimmableBottomMargin() = default;
};

template <typename Base>
class FlowBlock : public CascadedElement<Base>, public PreparedFont, public TrimmableBottomMargin {
public:
    FlowBlock(const std::shared_ptr<litehtml::document>& document, std::shared_ptr<const FlowContext> context)
        : CascadedElement<Base>(document, context->rule_declarations()),
          context_(std::move(context)) {}

    void calc_outlines(int parent_width) override {
        Base::calc_outlines(parent_width);
        CollapseFlowMargins(*this, Facts().margins, this->m_margins, *context_, parent_width);
        RoundFractionalPadding(Facts().padding, this->m_padding, *context_);
    }

    int render(int x, int y, int max_width, bool second_pass) override {
        filling_.Begin(TakesWidthFromContent());
        ++layouts_open_;
        int width = Base::render(x, y, max_width, second_pass);
        --layouts_open_;
        // litehtml lays a block as wide as its content out again at that
        // width from inside its first layout: the lines are those of the
        // second layout, already fitted.
        if (fitted_inside_) {
            fitted_inside_ = false;
            return width;
        }
        const std::optional<Columns> columns =
            Facts().asks_for_columns ? ColumnsOf(*this, this->m_pos.width) : std::nullopt;
        if (columns) width = RenderInColumns(x, y, max_width, second_pass, *columns);
        CollapseLastChildBottomMargin(*this, this->m_pos, this->m_margins);
        // Columns have dealt the lines out: they are only spread.
        const int taller = FitLines(*this, this->m_boxes, {whole_line_height_, exact_line_height_.value_or(0)},
                                    !columns, *context_, baseline_change_);
        if (this->get_css_height().is_predefined()) this->m_pos.height += taller;
        fitted_inside_ = layouts_open_ > 0;
        return width;
    }

    int get_base_line() override { return Base::get_base_line() + (this->is_replaced() ? 0 : baseline_change_); }

    // litehtml computes the margins of list items and tables only as it
    // lays them out, after it has collapsed them with the previous ones.
    // White space that would start a line is left out: litehtml would open
    // a line for it, below floats that fill the width, and the floats
    // after it would follow that line instead of sitting beside the first.
    // So is white space after the block's last content, which litehtml
    // counted in the width of a cell or float made as wide as its content.
    int place_element(const litehtml::element::ptr& element, int max_width) override {
        if (StartsLineWithSpace(*element) ||
            (IsCollapsibleSpace(*element) &&
             (EndsFlow(*this, *element, *context_) || FollowsWhiteSpace(*element, *context_)))) {
            element->skip(true);
            return 0;
        }
        const litehtml::style_display display = element->get_display();
        if (display == litehtml::display_list_item || display == litehtml::display_table) {
            element->calc_outlines(max_width);
        }
        if (IsTextPiece(*element)) return PlaceTextPiece(element, max_width);
        if (display == litehtml::display_inline_block) BreakBeforeInlineBlock(element, max_width);
        const int width = Base::place_element(element, max_width);
        if (display == litehtml::display_inline_block && !this->m_boxes.empty()) {
            filling_.PlacedInlineBlock(*this->m_boxes.back(), *element, *context_);
        }
        return width;
    }

    void parse_styles(bool is_reparse) override {
        facts_.known = false;
        this->prepared_font_size_ = PrepareElementFont(*this, this->m_style, *context_, is_reparse);
        {
            const StyleAttributeAside aside(this->m_attrs);
            const InheritedLookups::Open lookups(this->inherited_lookups());
            Base::parse_styles(is_reparse);
        }
        DropBordersWithoutStyle(this->m_css_borders, this->m_borders);
        ResolveExLengths(context_->XHeightOf(this->m_font), this->m_css_margins, this->m_css_padding,
                         {&this->m_css_width, &this->m_css_height, &this->m_css_min_width, &this->m_css_min_height,
                          &this->m_css_max_width, &this->m_css_max_height, &this->m_css_text_indent});
        exact_line_height_ = ExactLineHeight(*this);
        if (exact_line_height_) this->m_line_height = static_cast<int>(std::lround(*exact_line_height_));
        whole_line_height_ = this->m_line_height;
        // A list item's marker is text of its own.
        if (HasLineHeightQuirks(context_->mode()) && this->get_display() != litehtml::display_list_item &&
            !HoldsOwnLineText(*this)) {
            this->m_line_height = 0;
            this->m_font_metrics = litehtml::font_metrics();
        }
    }

    void TrimBottomMargin(int margin) override { this->m_margins.bottom = std::min(this->m_margins.bottom, margin); }

protected:
    const FlowContext& flow_context() const { return *context_; }

private:
    // What the block's own style gives every layout of it, found at the
    // first: the same until the styles are parsed again.
    struct StyleFacts {
        ExactPadding padding;
        OwnMargins margins;
        bool asks_for_columns = false;
        bool known = false;
    };
    const StyleFacts& Facts() {
        if (!facts_.known) facts_ = StyleFacts{ExactPaddingOf(*this), OwnMarginsOf(*this), AsksForColumns(*this), true};
        return facts_;
    }

    // litehtml's placing of a piece of text, with the line ended where
    // LineFilling decides and the piece's width from it.
    int PlaceTextPiece(const litehtml::element::ptr& piece, int max_width) {
        litehtml::line_context line_context =
            LineLimitsAt(this->m_boxes.empty() ? 0 : this->m_boxes.back()->top(), max_width);
        litehtml::size size;
        piece->get_content_size(size, line_context.right);
        piece->get_position() = size;
        litehtml::box* line = this->m_boxes.empty() ? nullptr : this->m_boxes.back().get();
        if (line != nullptr && line->get_type() != litehtml::box_line) line = nullptr;
        if (line == nullptr ||
            filling_.StartsNewLine(*this, *piece, *line, line_context.right - line->left(), *context_)) {
            this->new_box(piece, max_width, line_context);
            line = this->m_boxes.back().get();
        }
        if (line->top() != line_context.calculatedTop) line_context = LineLimitsAt(line->top(), max_width);
        piece->get_position().width = filling_.WholeWidth(*line, *piece, *context_);
        line->add_element(piece);
        filling_.Placed(*line, *piece);
        // White space that ends a line hangs past it.
        if (piece->skip() || IsCollapsibleSpace(*piece)) return 0;
        return piece->right() + (max_width - line_context.right);
    }

    // The room a line at `top` has between the floats beside it.
    litehtml::line_context LineLimitsAt(int top, int max_width) {
        litehtml::line_context line_context{};
        line_context.top = top;
        line_context.left = 0;
        line_context.right = max_width;
        line_context.fix_top();
        this->get_line_left_right(top, max_width, line_context.left, line_context.right);
        return line_context;
    }

    // Ends the line before an inline block that LineFilling moves to the
    // next one; litehtml then places it at the start of that line.
    void BreakBeforeInlineBlock(const litehtml::element::ptr& element, int max_width) {
        litehtml::box* line = this->m_boxes.empty() ? nullptr : this->m_boxes.back().get();
        if (line == nullptr || line->get_type() != litehtml::box_line) return;
        litehtml::line_context line_context = LineLimitsAt(line->top(), max_width);
        if (filling_.StartsNewLineForInlineBlock(*this, *element, *line, line_context.right - line->left(),
                                                 *context_)) {
            this->new_box(element, max_width, line_context);
        }
    }

    bool TakesWidthFromContent() const {
        if (!this->get_css_width().is_predefined()) return false;
        const litehtml::style_display display = this->get_display();
        const litehtml::element_position position = this->get_element_position();
        return this->get_float() != litehtml::float_none || display == litehtml::display_inline_block ||
               display == litehtml::display_table_cell || position == litehtml::element_position_absolute ||
               position == litehtml::element_position_fixed;
    }

    // Lays the content out at the width of one column, then deals it out.
    int RenderInColumns(int x, int y, int max_width, bool second_pass, const Columns& columns) {
        const int full_width = this->m_pos.width;
        const litehtml::css_length own_width = this->m_css_width;
        int narrow = columns.width;
        if (this->m_box_sizing == litehtml::box_sizing_border_box) {
            narrow += this->m_padding.left + this->m_padding.right + this->m_borders.left + this->m_borders.right;
        }
        this->m_css_width.set_value(static_cast<float>(narrow), litehtml::css_units_px);
        const int width = Base::render(x, y, max_width, second_pass);
        this->m_css_width = own_width;
        SpreadIntoColumns(*this, columns, full_width);
        return std::max(width, full_width);
    }

    bool IsCollapsibleSpace(const litehtml::element& element) const {
        if (!element.is_white_space() || element.get_display() != litehtml::display_inline_text) return false;
        const litehtml::white_space ws = this->get_white_space();
        return ws == litehtml::white_space_normal || ws == litehtml::white_space_nowrap ||
               ws == litehtml::white_space_pre_line;
    }

    // Collapsible white space before anything of the line it would start.
    bool StartsLineWithSpace(const litehtml::element& element) const {
        return IsCollapsibleSpace(element) &&
               (this->m_boxes.empty() || this->m_boxes.back()->get_type() != litehtml::box_line ||
                this->m_boxes.back()->is_empty());
    }

    std::shared_ptr<const FlowContext> context_;
    StyleFacts facts_;
    LineFilling filling_;
    std::optional<double> exact_line_height_;
    int whole_line_height_ = 0;  // the lines' height before the fractions are spread
    int baseline_change_ = 0;    // see FitLines
    int layouts_open_ = 0;       // calls of render not yet returned
    bool fitted_inside_ = false;  // a layout inside the open one has fitted the lines
};

}  // namespace vellis::native
