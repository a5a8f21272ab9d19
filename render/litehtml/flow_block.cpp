#include "render/litehtml/flow_block.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

#include "base/text_helpers.h"
#include "render/litehtml/font_families.h"

namespace vellis::native {
namespace {

bool IsAsciiPrintable(char c) { return c >= 0x20 && c < 0x7F; }

// The first and the last UTF-8 character of a text that is not empty.
std::string FirstCharacter(const std::string& text) {
    std::size_t end = 1;
    while (end < text.size() && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) ++end;
    return text.substr(0, end);
}

std::string LastCharacter(const std::string& text) {
    std::size_t start = text.size() - 1;
    while (start > 0 && (static_cast<unsigned char>(text[start]) & 0xC0) == 0x80) --start;
    return text.substr(start);
}

// A character's UTF-8 bytes in one number; nothing for more than four
// bytes (text that is not UTF-8).
std::optional<uint32_t> PackedCharacter(const std::string& character) {
    if (character.size() > 4) return std::nullopt;
    uint32_t packed = 0;
    for (const char byte : character) packed = packed << 8 | static_cast<unsigned char>(byte);
    return packed;
}

// How a child takes part in the vertical flow of its parent's blocks.
enum class Flow {
    Skipped,  // white space, comments, hidden, floating or out of flow
    Inline,   // starts or continues a line
    Empty,    // a block with nothing in it: margins collapse through it
    Block,    // a block with content
};

// A length the element's own style gives, in pixels; 0 when it gives none.
int StyleLength(const litehtml::element& element, const char* property) {
    const char* value = element.get_style_property(property, false, nullptr);
    if (value == nullptr) return 0;
    const auto document = element.get_document();
    return document ? document->cvt_units(value, element.get_font_size()) : 0;
}

// Written with a leading + in the master sheet: a margin that browsers
// drop in quirks mode where it meets the top of the body or the edges of a
// table cell.
bool IsQuirkyMargin(const litehtml::element& element, const char* property) {
    const char* value = element.get_style_property(property, false, nullptr);
    return value != nullptr && value[0] == '+';
}

// A CSS length as written: its number and unit.
bool ParseLength(const char* text, double& number, std::string& unit) {
    if (text == nullptr) return false;
    std::string_view rest;
    const std::optional<double> read = LeadingNumber(text, rest);
    if (!read) return false;
    number = *read;
    unit.assign(rest);
    return true;
}

// Whether a fractional length and litehtml's whole one are the same length
// (litehtml rounds font sizes before it multiplies), not one changed by the
// rules above.
bool SameLength(double exact, int whole) { return std::abs(exact - whole) < std::max(1.5, 0.1 * std::abs(exact)); }

// A margin given in em, in pixels; NaN for other units.
double EmMargin(const litehtml::element& element, const char* property) {
    double number = 0;
    std::string unit;
    if (!ParseLength(element.get_style_property(property, false, nullptr), number, unit) || unit != "em") {
        return std::numeric_limits<double>::quiet_NaN();
    }
    return number * ExactFontSize(element);
}

// A margin as browsers keep it: fractional when given in em (`em`, see
// EmMargin). `whole`: the margin litehtml uses, which wins where the two
// are not the same length.
double ExactMargin(double em, int whole) { return !std::isnan(em) && SameLength(em, whole) ? em : whole; }

double ExactMargin(const litehtml::element& element, const char* property, int whole) {
    return ExactMargin(EmMargin(element, property), whole);
}

Flow FlowOf(const litehtml::element& element);

bool IsEmptyBlock(const litehtml::element& element) {
    if (element.get_display() != litehtml::display_block || element.is_break() || element.is_replaced()) return false;
    if (!element.get_css_height().is_predefined() && element.get_css_height().val() != 0) return false;
    if (element.border_top() != 0 || element.border_bottom() != 0 || StyleLength(element, "padding-top") != 0 ||
        StyleLength(element, "padding-bottom") != 0 || StyleLength(element, "min-height") != 0) {
        return false;
    }
    // A block that is not of visible overflow holds its floats: they give it height.
    const bool holds_floats = element.get_overflow() != litehtml::overflow_visible;
    for (std::size_t i = 0; i < element.get_children_count(); ++i) {
        const litehtml::element::ptr child = element.get_child(static_cast<int>(i));
        const Flow flow = FlowOf(*child);
        if (flow != Flow::Skipped && flow != Flow::Empty) return false;
        if (holds_floats && child->get_float() != litehtml::float_none && child->get_display() != litehtml::display_none) {
            return false;
        }
    }
    return true;
}

// An inline element (not text, not an inline block) without padding,
// borders or side margins: where it has no content, it makes no room.
bool IsPlainInlineBox(const litehtml::element& element) {
    if (element.get_display() != litehtml::display_inline || element.is_break() || element.is_replaced()) return false;
    return element.padding_left() == 0 && element.padding_right() == 0 && element.border_left() == 0 &&
           element.border_right() == 0 && StyleLength(element, "padding-left") == 0 &&
           StyleLength(element, "padding-right") == 0 && StyleLength(element, "margin-left") == 0 &&
           StyleLength(element, "margin-right") == 0;
}

// An inline element with nothing in it and no edges of its own (an anchor
// such as <a id="top"></a>) makes no line.
bool IsEmptyInline(const litehtml::element& element) {
    if (!IsPlainInlineBox(element)) return false;
    for (std::size_t i = 0; i < element.get_children_count(); ++i) {
        if (FlowOf(*element.get_child(static_cast<int>(i))) != Flow::Skipped) return false;
    }
    return true;
}

Flow FlowOf(const litehtml::element& element) {
    const litehtml::style_display display = element.get_display();
    if (display == litehtml::display_none || element.is_comment()) return Flow::Skipped;
    if (display == litehtml::display_inline_text) return element.is_white_space() ? Flow::Skipped : Flow::Inline;
    if (!element.in_normal_flow() || element.get_float() != litehtml::float_none) return Flow::Skipped;
    if (IsEmptyInline(element)) return Flow::Skipped;
    if (!IsBlockLevel(display)) return Flow::Inline;
    return IsEmptyBlock(element) ? Flow::Empty : Flow::Block;
}

// The block an inline element without edges ends with, through inline
// elements like it: nothing where text or another inline box ends it.
litehtml::element::ptr LastBlockInside(const litehtml::element& element) {
    if (!IsPlainInlineBox(element)) return nullptr;
    for (std::size_t i = element.get_children_count(); i > 0; --i) {
        const litehtml::element::ptr child = element.get_child(static_cast<int>(i - 1));
        const Flow flow = FlowOf(*child);
        if (flow == Flow::Skipped) continue;
        if (flow == Flow::Block) return child;
        return flow == Flow::Inline ? LastBlockInside(*child) : nullptr;
    }
    return nullptr;
}

struct Sibling {
    litehtml::element::ptr element;  // null: none
    Flow flow = Flow::Skipped;
    std::size_t index = 0;
};

// The nearest child of the parent before (step -1) or after (step +1) the
// index that takes part in the flow.
Sibling FlowSibling(const litehtml::element& parent, std::size_t index, int step) {
    const std::size_t count = parent.get_children_count();
    for (std::size_t i = index; step < 0 ? i > 0 : i + 1 < count;) {
        i = step < 0 ? i - 1 : i + 1;
        litehtml::element::ptr child = parent.get_child(static_cast<int>(i));
        const Flow flow = FlowOf(*child);
        if (flow != Flow::Skipped) return {std::move(child), flow, i};
    }
    return {};
}

// A top margin the way litehtml places the child: computed now, with the
// margins of its own first children folded in.
int PlacedTopMargin(litehtml::element& child, int width, const FlowContext& context) {
    const FlowContext::FoldingFirstChildren folding(context);
    child.calc_outlines(width);
    return child.margin_top();
}

bool MeetsQuirkyEdge(const litehtml::element& block, bool at_top, const FlowContext& context);

// Whether an empty block's quirky margins collapse with the top of the body
// or a cell: in quirks mode, where it meets that edge.
bool AtQuirkyEdge(const litehtml::element& element, const FlowContext& context) {
    return context.mode() == DocumentMode::Quirks && MeetsQuirkyEdge(element, true, context);
}

// The larger of the margins of empty blocks, which collapse with those
// around them; without the quirky ones of an empty block at a quirky edge.
int EmptyBlockMargin(const litehtml::element& element, bool at_quirky_edge) {
    int margin = 0;
    for (const char* side : {"margin-top", "margin-bottom"}) {
        if (at_quirky_edge && IsQuirkyMargin(element, side)) continue;
        margin = std::max(margin, StyleLength(element, side));
    }
    return margin;
}

bool IsTableCell(const litehtml::element& element) {
    return element.get_display() == litehtml::display_table_cell;
}

bool SeparatesFromChildren(const litehtml::element& parent, bool at_top) {
    return at_top ? parent.border_top() != 0 || parent.padding_top() != 0
                  : parent.border_bottom() != 0 || parent.padding_bottom() != 0;
}

// Whether the block's margin at that edge meets the top of the body or an
// edge of a table cell through parents that all collapse with it.
bool MeetsQuirkyEdge(const litehtml::element& block, bool at_top, const FlowContext& context) {
    const litehtml::element* child = &block;
    for (litehtml::element::ptr parent = block.parent(); parent; parent = parent->parent()) {
        // Only empty blocks may stand between the block and that edge.
        Sibling sibling{nullptr, Flow::Empty, context.IndexOf(*parent, *child)};
        do {
            sibling = FlowSibling(*parent, sibling.index, at_top ? -1 : 1);
        } while (sibling.element && sibling.flow == Flow::Empty);
        if (sibling.element) return false;
        if (IsTableCell(*parent)) return true;
        if (parent->is_body()) return at_top;
        if (SeparatesFromChildren(*parent, at_top) || parent->get_overflow() != litehtml::overflow_visible ||
            !IsBlockLevel(parent->get_display()) || parent->get_display() == litehtml::display_table ||
            !parent->in_normal_flow() || parent->get_float() != litehtml::float_none) {
            return false;
        }
        child = parent.get();
    }
    return false;
}

bool CollapsesWithFirstChild(const litehtml::element& block, const litehtml::margins& margins) {
    const litehtml::style_display display = block.get_display();
    return (display == litehtml::display_block || display == litehtml::display_list_item) &&
           !SeparatesFromChildren(block, true) && block.get_overflow() == litehtml::overflow_visible &&
           block.in_normal_flow() && block.get_float() == litehtml::float_none && margins.top >= 0 &&
           block.have_parent();
}

// Whether the scan of first children below reached content that ends it.
bool ScanFirstChildren(const litehtml::element& parent, int width, const FlowContext& context, int& margin,
                       double& exact) {
    for (std::size_t i = 0; i < parent.get_children_count(); ++i) {
        const litehtml::element::ptr child = parent.get_child(static_cast<int>(i));
        const Flow flow = FlowOf(*child);
        if (flow == Flow::Skipped) continue;
        if (flow == Flow::Inline) {
            // An inline element around a block (<a id="x"/> before a <p>
            // in a page read as HTML) makes no line before that block.
            if (!IsPlainInlineBox(*child) || ScanFirstChildren(*child, width, context, margin, exact)) return true;
            continue;
        }
        if (flow == Flow::Empty) {
            const int empty = EmptyBlockMargin(*child, AtQuirkyEdge(*child, context));
            margin = std::max(margin, empty);
            exact = std::max<double>(exact, empty);
            continue;
        }
        const int placed = PlacedTopMargin(*child, width, context);
        margin = std::max(margin, placed);
        exact = std::max(exact, context.ExactTopMargin(*child, placed));
        return true;
    }
    return false;
}

// The top margin the first children give the block when they collapse
// with it: through empty blocks to the first block with content.
int FirstChildrenTopMargin(const litehtml::element& block, int width, const FlowContext& context, double& exact) {
    int margin = 0;
    ScanFirstChildren(block, width, context, margin, exact);
    return margin;
}

// The bottom margin a block gives the gap after it, fractional: its own
// and, where they collapse, its last children's.
double ExactBottomMargin(const litehtml::element& block) {
    const int whole = block.margin_bottom();
    double exact = ExactMargin(block, "margin-bottom", StyleLength(block, "margin-bottom"));
    if (block.collapse_bottom_margin() && block.get_overflow() == litehtml::overflow_visible &&
        block.get_css_height().is_predefined()) {
        for (std::size_t i = block.get_children_count(); i > 0; --i) {
            const litehtml::element::ptr child = block.get_child(static_cast<int>(i - 1));
            const Flow flow = FlowOf(*child);
            if (flow == Flow::Skipped || flow == Flow::Empty) continue;
            if (flow == Flow::Block) exact = std::max(exact, ExactBottomMargin(*child));
            break;
        }
    }
    return SameLength(exact, whole) ? exact : whole;
}

// Margins of a block in a run of empty blocks: the run takes no room, and
// the margins before, in and after it collapse into one.
void CollapseThroughEmptyBlock(const litehtml::element& block, litehtml::margins& margins,
                               const FlowContext& context, int width) {
    const litehtml::element::ptr parent = block.parent();
    if (!parent) return;
    const std::size_t index = context.IndexOf(*parent, block);
    // Every block of the run meets the same edge or none: the walk to it
    // passes the same siblings. Asked once, not for each block of the run.
    const bool at_quirky_edge = AtQuirkyEdge(block, context);
    int run = EmptyBlockMargin(block, at_quirky_edge);
    Sibling before{nullptr, Flow::Empty, index};
    bool first_of_run = true;
    while ((before = FlowSibling(*parent, before.index, -1)).element && before.flow == Flow::Empty) {
        run = std::max(run, EmptyBlockMargin(*before.element, at_quirky_edge));
        first_of_run = false;
    }
    Sibling after{nullptr, Flow::Empty, index};
    bool last_of_run = true;
    while ((after = FlowSibling(*parent, after.index, 1)).element && after.flow == Flow::Empty) {
        run = std::max(run, EmptyBlockMargin(*after.element, at_quirky_edge));
        last_of_run = false;
    }

    if (before.element && before.flow == Flow::Block) {
        // After a block: the run starts at that block's border edge and
        // carries the larger margin on to what follows.
        const int previous = std::max(0, before.element->margin_bottom());
        const int carried = std::max(previous, run);
        margins.top = first_of_run ? -previous : -carried;
        margins.bottom = carried;
        return;
    }
    margins.top = 0;
    margins.bottom = 0;
    if (!last_of_run) return;
    if (before.element || SeparatesFromChildren(*parent, true)) {
        // After a line, or inside a parent that keeps its children's
        // margins: the run's margin comes before what follows.
        margins.bottom = run;
    } else if (after.element && after.flow == Flow::Block) {
        // At the start of a parent that takes the run's margins and those
        // of the next block (see FirstChildrenTopMargin): the next block
        // starts where the run does.
        margins.bottom = -PlacedTopMargin(*after.element, width, context);
    }
}

}  // namespace

constexpr double kMediumFontSize = 16;

bool IsBlockLevel(litehtml::style_display display) {
    return display == litehtml::display_block || display == litehtml::display_list_item ||
           display == litehtml::display_table;
}

double ExactFontSize(const litehtml::element& element) {
    if (const auto* prepared = dynamic_cast<const PreparedFont*>(&element)) {
        const double size = prepared->PreparedFontSize();
        return size > 0 && std::abs(size - element.get_font_size()) < 1 ? size : element.get_font_size();
    }
    // The size the element's font carries (see ElementFonts).
    const FontFacts facts = FactsOf(element.get_style_property("font-family", true, kStandardFamily));
    if (facts.size_px > 0 && std::abs(facts.size_px - element.get_font_size()) < 1) return facts.size_px;
    const litehtml::element::ptr parent = element.parent();
    const double inherited = parent ? ExactFontSize(*parent) : kMediumFontSize;
    const char* value = element.get_style_property("font-size", false, nullptr);
    double exact = inherited;
    double number = 0;
    std::string unit;
    if (value != nullptr && ParseLength(value, number, unit)) {
        if (unit == "em") {
            exact = number * inherited;
        } else if (unit == "%") {
            exact = number * inherited / 100;
        } else if (unit == "px") {
            exact = number;
        } else {
            exact = element.get_font_size();
        }
    } else if (value != nullptr && std::strcmp(value, "inherit") != 0) {
        exact = element.get_font_size();
    }
    return std::abs(exact - element.get_font_size()) < 1 ? exact : element.get_font_size();
}

std::optional<double> ExactLength(const litehtml::element& element, const char* value) {
    double number = 0;
    std::string unit;
    if (!ParseLength(value, number, unit)) return std::nullopt;
    if (unit == "em") return number * ExactFontSize(element);
    if (unit == "px" || (unit.empty() && number == 0)) return number;
    return std::nullopt;
}

std::size_t FlowContext::IndexOf(const litehtml::element& parent, const litehtml::element& child) const {
    if (const std::size_t* found = indexes_.Find(&child)) return *found;
    for (std::size_t i = 0; i < parent.get_children_count(); ++i) {
        indexes_.Emplace(parent.get_child(static_cast<int>(i)).get(), i);
    }
    if (const std::size_t* found = indexes_.Find(&child)) return *found;
    throw std::out_of_range("not a child of the parent");
}

double FlowContext::ExactWidthOf(litehtml::element& piece) const {
    if (const double* known = exact_widths_.Find(&piece)) return *known;
    litehtml::size whole;
    piece.get_content_size(whole, 0);
    double width = whole.width;
    const litehtml::element::ptr parent = piece.parent();
    if (text_width_ && parent) {
        std::string text;
        if (piece.is_white_space()) {
            text = " ";
        } else {
            piece.get_text(text);
        }
        const litehtml::uint_ptr font = parent->get_font();
        const double exact = text_width_(text, font);
        // litehtml's width is the exact one rounded, with a fraction carried.
        if (std::abs(exact - whole.width) < 1) {
            width = exact + KerningWithNext(piece, text, font);
        }
    }
    // A width is worked out again the same way when asked again, so the
    // cache is emptied rather than let grow with every word of a long page.
    if (exact_widths_.size() >= kMaxExactWidths) {
        exact_widths_.Clear();
        exact_widths_overflowed_ = true;
    }
    return exact_widths_.Emplace(&piece, width);
}

// Browsers shape the text of a paragraph in one run where its font stays
// the same, so that a word's last letter is kerned with the space after it
// (" INSERT " is 0.3 pixels narrower than "INSERT" alone) and a character
// with the next where a run between spaces is cut into pieces (each kana
// of a Japanese line: "ディ" is a pixel narrower than its two characters
// alone): the piece takes the kerning between its last character and the
// next piece's first.
double FlowContext::KerningWithNext(const litehtml::element& piece, const std::string& text,
                                    litehtml::uint_ptr font) const {
    const litehtml::element* next = NextInline(piece, *this);
    if (next == nullptr || !IsTextPiece(*next)) return 0;
    const bool beside_space = piece.is_white_space() || next->is_white_space();
    if (piece.is_white_space() && next->is_white_space()) return 0;
    std::string following;
    if (next->is_white_space()) {
        following = " ";
    } else {
        const_cast<litehtml::element*>(next)->get_text(following);
    }
    if (following.empty() || text.empty()) return 0;
    const std::string last = LastCharacter(text);
    const std::string first = FirstCharacter(following);
    // Beside a space, only between ASCII characters: pango measures a space
    // beside other scripts in their fallback face.
    if (beside_space && (!IsAsciiPrintable(last[0]) || !IsAsciiPrintable(first[0]))) return 0;
    return KerningBetween(last, first, font, next->parent()->get_font());
}

// Measured once per pair of characters and fonts: a page's words end and
// begin with few different characters.
double FlowContext::KerningBetween(const std::string& last, const std::string& first, litehtml::uint_ptr font,
                                   litehtml::uint_ptr next_font) const {
    const std::optional<uint32_t> packed_last = PackedCharacter(last);
    const std::optional<uint32_t> packed_first = PackedCharacter(first);
    const bool kept = packed_last && packed_first;
    const KerningKey key{font, next_font, kept ? *packed_last : 0, kept ? *packed_first : 0,
                         static_cast<uint32_t>(last.size() << 4 | first.size())};
    if (kept) {
        if (const auto known = kernings_.find(key); known != kernings_.end()) return known->second;
    }
    double kerning = 0;
    // The same face, maybe underlined (a link): one run to a browser.
    if (next_font == font || (std::abs(text_width_(last, next_font) - text_width_(last, font)) <= 1e-6 &&
                              std::abs(text_width_(first, next_font) - text_width_(first, font)) <= 1e-6)) {
        kerning = text_width_(last + first, font) - text_width_(last, font) - text_width_(first, font);
    }
    if (!kept) return kerning;
    if (kernings_.size() >= kMaxExactWidths) kernings_.clear();
    kernings_.emplace(key, kerning);
    return kerning;
}

void FlowContext::BeginLayout() const {
    carry_ = 0;
    gaps_.clear();
    edges_.clear();
    exact_tops_.clear();
    carries_before_lines_.clear();
    carries_after_lines_.clear();
    rows_.clear();
    inline_boxes_.clear();
}

namespace {

// Empty, with nothing of it left allocated.
template <typename Records>
void Emptied(Records& records) {
    Records(records.get_allocator()).swap(records);
}

}  // namespace

void FlowContext::EndLayout() const {
    indexes_.Release();
    // A page with more words than are kept finds most of them again in its
    // next layout either way: their memory goes before the drawing.
    if (exact_widths_overflowed_) {
        exact_widths_.Release();
        exact_widths_overflowed_ = false;
    }
    space_run_ = SpaceRun();
    Emptied(gaps_);
    Emptied(edges_);
    Emptied(exact_tops_);
    Emptied(carries_before_lines_);
    Emptied(carries_after_lines_);
    Emptied(rows_);
    Emptied(inline_boxes_);
    layout_memory_.release();
}

std::optional<KeywordSize> FlowContext::KeywordSizeOf(const litehtml::element& element) const {
    for (const litehtml::element* at = &element; at != nullptr; at = at->parent().get()) {
        const auto found = keyword_sizes_.find(at);
        if (found != keyword_sizes_.end()) return found->second;
    }
    return KeywordSize{};
}

double FlowContext::CarryBeforeLines(const litehtml::element& block) const {
    if (measuring_ > 0) {
        const auto decided = carries_before_lines_.find(&block);
        return decided != carries_before_lines_.end() ? decided->second : carry_;
    }
    return carries_before_lines_.emplace(&block, carry_).first->second;
}

void FlowContext::CarryAfterLines(const litehtml::element& block, double carry) const {
    if (measuring_ > 0) {
        if (carries_after_lines_.count(&block) == 0) carry_ = carry;
        return;
    }
    if (carries_after_lines_.insert(&block).second) carry_ = carry;
}

void FlowContext::BeginCell(const litehtml::element& row) const {
    if (measuring_ > 0) return;
    carry_ = rows_.emplace(&row, RowCarry{carry_, {}}).first->second.start;
}

void FlowContext::EndCell(const litehtml::element& row, std::optional<int> height) const {
    if (measuring_ > 0) return;
    RowCarry& carries = rows_[&row];
    if (height) {
        carries.whole = carries.sized ? std::max(carries.whole, *height) : *height;
        carries.exact = carries.sized ? std::max(carries.exact, *height + carry_) : *height + carry_;
        carries.sized = true;
    }
    carry_ = carries.sized ? carries.exact - carries.whole : carries.start;
}

FlowContext::Measuring::Measuring(const FlowContext& context, bool measuring)
    : context_(measuring ? &context : nullptr), carry_(context.carry_) {
    if (context_ != nullptr) ++context_->measuring_;
}

FlowContext::Measuring::~Measuring() {
    if (context_ == nullptr) return;
    --context_->measuring_;
    context_->carry_ = carry_;
}

namespace {

// Browsers keep a margin or padding in 64ths of a pixel, cut towards zero
// (1.17em of 16 pixels is 18.71875): over many gaps the fractions carried
// on would otherwise drift from the browser's.
double TruncatedToLayoutUnits(double pixels) { return std::trunc(pixels * 64 + (pixels < 0 ? -1e-6 : 1e-6)) / 64; }

}  // namespace

int FlowContext::RoundedGap(const litehtml::element& block, double exact, int at_least) const {
    const auto decided = gaps_.find(&block);
    if (decided != gaps_.end()) return decided->second;
    exact = TruncatedToLayoutUnits(exact);
    const int gap = std::max(at_least, static_cast<int>(std::floor(exact + carry_ + 0.5)));
    carry_ += exact - gap;
    if (measuring_ == 0) gaps_.emplace(&block, gap);
    return gap;
}

int FlowContext::RoundedEdge(const void* edge, double exact) const {
    const auto decided = edges_.find(edge);
    if (decided != edges_.end()) return decided->second;
    exact = TruncatedToLayoutUnits(exact);
    const int whole = std::max(0, static_cast<int>(std::floor(exact + carry_ + 0.5)));
    carry_ += exact - whole;
    if (measuring_ == 0) edges_.emplace(edge, whole);
    return whole;
}

ExactPadding ExactPaddingOf(const litehtml::element& block) {
    const auto fractional = [&](const char* property) {
        const char* value = block.get_style_property(property, false, nullptr);
        const std::optional<double> exact = value != nullptr ? ExactLength(block, value) : std::nullopt;
        return exact && std::abs(*exact - std::round(*exact)) > 1e-6 ? *exact : 0.0;
    };
    return {fractional("padding-top"), fractional("padding-bottom")};
}

void RoundFractionalPadding(const ExactPadding& exact, litehtml::margins& padding, const FlowContext& context) {
    if (exact.top != 0) padding.top = context.RoundedEdge(&padding.top, exact.top);
    if (exact.bottom != 0) padding.bottom = context.RoundedEdge(&padding.bottom, exact.bottom);
}

double FlowContext::ExactTopMargin(const litehtml::element& block, double fallback) const {
    const auto found = exact_tops_.find(&block);
    return found == exact_tops_.end() ? fallback : found->second;
}

void FlowContext::RecordExactTopMargin(const litehtml::element& block, double exact) const {
    exact_tops_[&block] = exact;
}

void FoldFirstChildrenTopMargin(const litehtml::element& block, litehtml::margins& margins,
                                const FlowContext& context, int parent_width) {
    if (!CollapsesWithFirstChild(block, margins)) return;
    double exact = margins.top;
    margins.top = std::max(margins.top, FirstChildrenTopMargin(block, parent_width, context, exact));
}

OwnMargins OwnMarginsOf(const litehtml::element& block) {
    return {EmMargin(block, "margin-top"), EmMargin(block, "margin-bottom"), IsQuirkyMargin(block, "margin-top"),
            IsQuirkyMargin(block, "margin-bottom")};
}

void CollapseFlowMargins(const litehtml::element& block, const OwnMargins& own, litehtml::margins& margins,
                         const FlowContext& context, int parent_width) {
    // Floating and positioned blocks keep their margins to themselves.
    if (!block.in_normal_flow()) return;
    if (block.get_float() != litehtml::float_none) {
        // A float's margins in em, as fractional as its lines, rounded
        // with the fraction carried on: a block that clears the float
        // starts where they end.
        margins.top = context.RoundedGap(block, ExactMargin(own.em_top, margins.top), 0);
        margins.bottom = context.RoundedEdge(&margins.bottom, ExactMargin(own.em_bottom, margins.bottom));
        return;
    }
    if (context.mode() == DocumentMode::Quirks) {
        if (own.quirky_top && MeetsQuirkyEdge(block, true, context)) margins.top = 0;
        if (own.quirky_bottom && MeetsQuirkyEdge(block, false, context)) margins.bottom = 0;
    }
    if (FlowOf(block) == Flow::Empty) {
        CollapseThroughEmptyBlock(block, margins, context, parent_width);
        return;
    }
    double exact_top = ExactMargin(own.em_top, margins.top);
    if (CollapsesWithFirstChild(block, margins)) {
        margins.top = std::max(margins.top, FirstChildrenTopMargin(block, parent_width, context, exact_top));
    }
    context.RecordExactTopMargin(block, exact_top);
    const litehtml::element::ptr parent = block.parent();
    if (!parent || margins.top < 0) return;
    Sibling previous = FlowSibling(*parent, context.IndexOf(*parent, block), -1);
    if (!previous.element && parent->is_body() && !SeparatesFromChildren(*parent, true)) {
        // The body's margin and the first block's collapse: the page's
        // first gap.
        const int body = std::max(0, parent->margin_top());
        margins.top = context.RoundedGap(block, std::max<double>(body, exact_top), body);
        return;
    }
    // The first block's margin goes to a parent that collapses with it,
    // which rounds the gap above itself. Once the child is placed, litehtml
    // gives that parent the larger of the two margins: the child's whole
    // one (2 pixels for 0.1em of 16) would undo the parent's rounded gap
    // (1 pixel, with the fraction carried).
    if (!previous.element && !SeparatesFromChildren(*parent, true) && !IsTableCell(*parent)) {
        if (!context.FoldsFirstChildren() && parent->collapse_top_margin()) {
            margins.top = std::min(margins.top, parent->margin_top());
        }
        return;
    }
    if (previous.flow == Flow::Empty) {
        // A run of empty blocks after a block hands that block's bottom
        // margin on, in whole pixels (CollapseThroughEmptyBlock): the gap
        // is rounded from the exact one, at least the run's.
        Sibling start = previous;
        do {
            start = FlowSibling(*parent, start.index, -1);
        } while (start.element && start.flow == Flow::Empty);
        if (start.element && start.flow == Flow::Block) {
            const double exact_before = std::max(0.0, ExactBottomMargin(*start.element));
            margins.top = context.RoundedGap(block, std::max(exact_before, exact_top),
                                             std::max(0, previous.element->margin_bottom()));
            return;
        }
    }
    // After an inline element around a block (an anchor the HTML parser
    // kept open over the blocks after it), the gap is the one after that
    // block, which litehtml treats as a sibling here.
    const litehtml::element::ptr wrapped =
        previous.element && previous.flow == Flow::Inline ? LastBlockInside(*previous.element) : nullptr;
    if (wrapped) previous = {wrapped, Flow::Block, previous.index};
    const bool after_block = previous.element && previous.flow == Flow::Block;
    int before = after_block ? std::max(0, previous.element->margin_bottom()) : 0;
    const double exact_before = after_block ? std::max(0.0, ExactBottomMargin(*previous.element)) : 0;
    // The sibling's whole bottom margin (13 pixels for 0.8em of 16) may be
    // more than the gap rounded with the fraction carried (12): it keeps
    // only the gap.
    auto* trimmable = after_block ? dynamic_cast<TrimmableBottomMargin*>(previous.element.get()) : nullptr;
    const int gap = context.RoundedGap(block, std::max(exact_before, exact_top), trimmable ? 0 : before);
    if (gap < before) {
        trimmable->TrimBottomMargin(gap);
        before = gap;
    }
    // litehtml collapses the two margins into the larger, except after a
    // sibling with a bottom border or padding, where it adds them.
    margins.top = after_block && !previous.element->collapse_bottom_margin() ? gap - before : gap;
}

void CollapseLastChildBottomMargin(const litehtml::element& block, litehtml::position& content,
                                   litehtml::margins& margins) {
    if (!block.collapse_bottom_margin() || !block.get_css_height().is_predefined() ||
        block.get_overflow() != litehtml::overflow_visible || !IsBlockLevel(block.get_display()) ||
        block.get_display() == litehtml::display_table) {
        return;
    }
    for (std::size_t i = block.get_children_count(); i > 0; --i) {
        litehtml::element::ptr child = block.get_child(static_cast<int>(i - 1));
        Flow flow = FlowOf(*child);
        if (flow == Flow::Skipped || flow == Flow::Empty) continue;
        // An inline element around a last block (an anchor the parser kept
        // open) holds that block's margin as the block would.
        if (flow == Flow::Inline) {
            if (litehtml::element::ptr wrapped = LastBlockInside(*child)) {
                child = std::move(wrapped);
                flow = Flow::Block;
            }
        }
        if (flow != Flow::Block || child->collapse_bottom_margin() || child->margin_bottom() <= 0) return;
        const int kept = child->margin_bottom();
        if (content.height < kept) return;
        content.height -= kept;
        margins.bottom = std::max(margins.bottom, kept);
        return;
    }
}

void DropBordersWithoutStyle(litehtml::css_borders& css, litehtml::margins& widths) {
    struct Side {
        litehtml::css_border& border;
        int& width;
    };
    for (Side side : {Side{css.left, widths.left}, Side{css.right, widths.right}, Side{css.top, widths.top},
                      Side{css.bottom, widths.bottom}}) {
        if (side.border.style == litehtml::border_style_none || side.border.style == litehtml::border_style_hidden) {
            side.border.width.set_value(0, litehtml::css_units_px);
            side.width = 0;
        }
    }
}

void ResolveExLengths(double x_height, litehtml::css_margins& margins, litehtml::css_margins& padding,
                      std::initializer_list<litehtml::css_length*> lengths) {
    if (x_height <= 0) return;
    auto resolve = [x_height](litehtml::css_length& length) {
        if (!length.is_predefined() && length.units() == litehtml::css_units_ex) {
            length.set_value(static_cast<float>(std::round(length.val() * x_height)), litehtml::css_units_px);
        }
    };
    for (litehtml::css_margins* box : {&margins, &padding}) {
        for (litehtml::css_length* side : {&box->left, &box->right, &box->top, &box->bottom}) resolve(*side);
    }
    for (litehtml::css_length* length : lengths) resolve(*length);
}

std::optional<double> ExactLineHeight(const litehtml::element& element) {
    for (const litehtml::element* setter = &element; setter != nullptr; setter = setter->parent().get()) {
        const char* value = setter->get_style_property("line-height", false, nullptr);
        if (value == nullptr || std::strcmp(value, "inherit") == 0) continue;
        double number = 0;
        std::string unit;
        if (!ParseLength(value, number, unit) || number < 0) return std::nullopt;
        // A number is inherited as such, and multiplies each element's own size.
        if (unit.empty()) return number * ExactFontSize(element);
        if (unit == "em") return number * ExactFontSize(*setter);
        if (unit == "%") return number / 100 * ExactFontSize(*setter);
        if (unit == "px") return number;
        return std::nullopt;
    }
    return std::nullopt;
}

bool FlowContext::FlowsAfter(const litehtml::element& parent, std::size_t index) const {
    // A run of spaces asks for each of its spaces: the run found for one
    // is passed over for the next.
    const bool known = &parent == space_run_.parent && index >= space_run_.from && index < space_run_.end;
    const std::size_t from = known ? space_run_.from : index;
    std::size_t at = known ? space_run_.end : index + 1;
    std::size_t spaces_end = at;
    const std::size_t count = parent.get_children_count();
    for (; at < count; ++at) {
        const litehtml::element::ptr child = parent.get_child(static_cast<int>(at));
        const bool space = child->get_display() == litehtml::display_inline_text && child->is_white_space();
        if (space && spaces_end == at) spaces_end = at + 1;
        if (!space && FlowOf(*child) != Flow::Skipped) break;
    }
    if (spaces_end > from + 1) space_run_ = {&parent, from, spaces_end};
    return at < count;
}

bool EndsFlow(const litehtml::element& block, const litehtml::element& element, const FlowContext& context) {
    const litehtml::element* child = &element;
    for (litehtml::element::ptr parent = element.parent(); parent; parent = parent->parent()) {
        if (context.FlowsAfter(*parent, context.IndexOf(*parent, *child))) return false;
        if (parent.get() == &block) return true;
        child = parent.get();
    }
    return false;
}

bool FollowsWhiteSpace(const litehtml::element& element, const FlowContext& context) {
    const litehtml::element::ptr parent = element.parent();
    if (!parent) return false;
    const std::size_t index = context.IndexOf(*parent, element);
    if (index == 0) return false;
    litehtml::element::ptr last = parent->get_child(static_cast<int>(index - 1));
    for (;;) {
        const litehtml::style_display display = last->get_display();
        // A space that ends an inline block's line takes its width there.
        if (display == litehtml::display_inline_text) return last->is_white_space();
        if ((display != litehtml::display_inline && display != litehtml::display_inline_block) ||
            last->get_children_count() == 0 || last->is_replaced()) {
            return false;
        }
        last = last->get_child(static_cast<int>(last->get_children_count() - 1));
    }
}

bool HoldsOwnLineText(const litehtml::element& block) {
    bool inline_before = false;
    bool space_pending = false;
    for (std::size_t i = 0; i < block.get_children_count(); ++i) {
        const litehtml::element::ptr child = block.get_child(static_cast<int>(i));
        const litehtml::style_display display = child->get_display();
        if (display == litehtml::display_none || child->is_comment()) continue;
        if (display == litehtml::display_inline_text) {
            if (!child->is_white_space()) return true;
            space_pending = inline_before;
            continue;
        }
        if (IsBlockLevel(display) || child->is_break() || !child->in_normal_flow() ||
            child->get_float() != litehtml::float_none) {
            inline_before = false;
            space_pending = false;
            continue;
        }
        // White space between two inline elements is drawn: text.
        if (space_pending) return true;
        inline_before = true;
    }
    return false;
}

}  // namespace vellis::native
