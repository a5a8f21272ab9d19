#include "render/litehtml/line_filling.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <optional>
#include <string>

#include "render/litehtml/flow_block.h"
#include "render/litehtml/word_breaks.h"

namespace vellis::native {
namespace {

// A run longer than this many pieces without an opportunity is measured no
// further: it takes a line of its own either way.
constexpr int kMaxRunPieces = 64;

bool Wraps(litehtml::white_space ws) {
    return ws == litehtml::white_space_normal || ws == litehtml::white_space_pre_line ||
           ws == litehtml::white_space_pre_wrap;
}

std::size_t DepthOf(const litehtml::element* element) {
    std::size_t depth = 0;
    for (; element != nullptr; element = element->parent().get()) ++depth;
    return depth;
}

// The nearest element holding both (text takes its parent's white-space).
const litehtml::element* CommonAncestor(const litehtml::element& a, const litehtml::element& b) {
    const litehtml::element* above_a = a.parent().get();
    const litehtml::element* above_b = b.parent().get();
    // Most pieces placed one after the other share their parent.
    if (above_a == above_b) return above_a;
    std::size_t depth_a = DepthOf(above_a);
    std::size_t depth_b = DepthOf(above_b);
    for (; depth_a > depth_b; --depth_a) above_a = above_a->parent().get();
    for (; depth_b > depth_a; --depth_b) above_b = above_b->parent().get();
    while (above_a != above_b) {
        above_a = above_a->parent().get();
        above_b = above_b->parent().get();
    }
    return above_a;
}

std::string TextOf(const litehtml::element& piece) {
    std::string text;
    const_cast<litehtml::element&>(piece).get_text(text);
    return text;
}

// Whether the break rules allow a break where `before` meets `after`, two
// pieces that are not white space, as if their text were one.
bool BreakRulesAllow(const litehtml::element& before, const litehtml::element& after, const FlowContext& context) {
    const litehtml::element::ptr parent = before.parent();
    if (parent && parent == after.parent() &&
        context.IndexOf(*parent, after) == context.IndexOf(*parent, before) + 1) {
        // Pieces of one text are cut at its opportunities only.
        return true;
    }
    const std::string first = TextOf(before);
    const std::string joined = first + TextOf(after);
    std::size_t at = 0;
    bool boundary = false;
    ForEachPieceAtBreakOpportunities(joined, [&](std::string_view piece, bool) {
        at += piece.size();
        if (at == first.size()) boundary = true;
    });
    return boundary;
}

// Whether a line may end between two pieces placed one after the other.
bool OpportunityBetween(const litehtml::element& before, const litehtml::element& after,
                        const FlowContext& context) {
    if (after.is_white_space()) return false;  // white space hangs at a line's end
    const litehtml::element* holder = CommonAncestor(before, after);
    if (holder != nullptr && !Wraps(holder->get_white_space())) return false;
    if (before.is_white_space()) return true;
    if (!IsTextPiece(before)) return true;
    return BreakRulesAllow(before, after, context);
}

// The unrounded width of the piece and of the pieces after it up to the
// next break opportunity.
double RunWidth(litehtml::element& piece, const FlowContext& context) {
    double width = context.ExactWidthOf(piece) + piece.get_inline_shift_left() + piece.get_inline_shift_right();
    const litehtml::element* previous = &piece;
    for (int pieces = 1; pieces < kMaxRunPieces; ++pieces) {
        const litehtml::element* next = NextInline(*previous, context);
        if (next == nullptr || !IsTextPiece(*next) || next->is_white_space() ||
            OpportunityBetween(*previous, *next, context)) {
            break;
        }
        auto& following = const_cast<litehtml::element&>(*next);
        width += context.ExactWidthOf(following) + following.get_inline_shift_left() +
                 following.get_inline_shift_right();
        previous = next;
    }
    return width;
}

// The unrounded width of an inline block's text, where it holds only text
// and has no padding, border or side margin; nothing otherwise.
std::optional<double> TextOnlyWidth(litehtml::element& inline_block, const FlowContext& context) {
    for (const char* edge : {"padding-left", "padding-right", "margin-left", "margin-right", "border-left-width",
                             "border-right-width"}) {
        const char* value = inline_block.get_style_property(edge, false, nullptr);
        if (value != nullptr && std::strcmp(value, "0") != 0 && std::strcmp(value, "0px") != 0) return std::nullopt;
    }
    double width = 0;
    for (std::size_t i = 0; i < inline_block.get_children_count(); ++i) {
        const litehtml::element::ptr child = inline_block.get_child(static_cast<int>(i));
        if (!IsTextPiece(*child)) return std::nullopt;
        width += context.ExactWidthOf(*child);
    }
    return width;
}

}  // namespace

bool IsTextPiece(const litehtml::element& element) {
    return element.get_display() == litehtml::display_inline_text && !element.is_break();
}

const litehtml::element* NextInline(const litehtml::element& element, const FlowContext& context) {
    const litehtml::element* current = &element;
    for (;;) {
        const litehtml::element::ptr parent = current->parent();
        if (!parent) return nullptr;
        const std::size_t index = context.IndexOf(*parent, *current);
        if (index + 1 < parent->get_children_count()) {
            litehtml::element::ptr next = parent->get_child(static_cast<int>(index + 1));
            while (next && next->get_display() == litehtml::display_inline && next->get_children_count() > 0) {
                next = next->get_child(0);
            }
            return next.get();
        }
        if (parent->get_display() != litehtml::display_inline) return nullptr;
        current = parent.get();
    }
}

double LineFilling::ExactSoFar(const litehtml::box& line) const {
    // Whatever else was placed since (an image) took whole pixels.
    return line_ == &line ? exact_ + (line.width() - whole_) : line.width();
}

bool LineFilling::StartsNewLine(const litehtml::element& block, const litehtml::element& piece,
                                const litehtml::box& line, int available, const FlowContext& context) const {
    // Nothing before the piece takes room (a line may hold only a break).
    if (line.is_empty() || line.width() == 0) return false;
    if (KnowsLastPiece(line) ? !OpportunityBetween(*last_, piece, context) : !Wraps(block.get_white_space())) {
        return false;
    }
    if (piece.is_white_space()) return false;
    auto& placed = const_cast<litehtml::element&>(piece);
    return ExactSoFar(line) + RunWidth(placed, context) > available + tolerance_;
}

bool LineFilling::StartsNewLineForInlineBlock(const litehtml::element& block, litehtml::element& inline_block,
                                              const litehtml::box& line, int available,
                                              const FlowContext& context) const {
    if (line.is_empty() || line.width() == 0 || !KnowsLastPiece(line) || !Wraps(block.get_white_space())) {
        return false;
    }
    if (!OpportunityBetween(*last_, inline_block, context)) return false;
    const std::optional<double> width = TextOnlyWidth(inline_block, context);
    return width && ExactSoFar(line) + *width > available + tolerance_;
}

int LineFilling::WholeWidth(const litehtml::box& line, litehtml::element& piece, const FlowContext& context) {
    const int shifts = piece.get_inline_shift_left() + piece.get_inline_shift_right();
    pending_exact_ = ExactSoFar(line) + shifts + context.ExactWidthOf(piece);
    return std::max(0, static_cast<int>(std::lround(pending_exact_)) - line.width() - shifts);
}

void LineFilling::Placed(const litehtml::box& line, const litehtml::element& piece) {
    if (piece.skip()) return;
    line_ = &line;
    exact_ = pending_exact_;
    whole_ = line.width();
    last_ = &piece;
}

void LineFilling::PlacedInlineBlock(const litehtml::box& line, litehtml::element& block,
                                    const FlowContext& context) {
    if (line_ != &line || block.skip()) return;
    const int content = block.get_position().width;
    double exact = 0;
    for (std::size_t i = 0; i < block.get_children_count(); ++i) {
        const litehtml::element::ptr child = block.get_child(static_cast<int>(i));
        exact += IsTextPiece(*child) ? context.ExactWidthOf(*child) : child->width();
    }
    // Text of more than one line, or not all of it measured.
    if (std::abs(exact - content) >= 1) return;
    exact_ = ExactSoFar(line) - content + exact;
    whole_ = line.width();
    last_ = &block;
}

}  // namespace vellis::native
