/*
 * Gives a block CSS columns by moving its already laid-out children. ColumnsOf turns the style
 * properties into a count, width and gap for the available width, and SpreadIntoColumns then
 * shifts whole blocks sideways and up into columns of the height that BalancedHeight finds. A
 * block is not split between columns, and content that is not made of plain blocks in normal flow
 * is left as it was. The positions are changed in place, so spreading must happen once per layout.
 */
#include "render/litehtml/multi_column.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "base/text_helpers.h"
#include "render/litehtml/flow_block.h"

namespace vellis::native {
namespace {

bool IsCount(const std::string& word) {
    // At most three digits, which keeps atoi within range; "0" passes and later means that no
    // count was given.
    return !word.empty() && word.size() < 4 && word.find_first_not_of("0123456789") == std::string::npos;
}

// A column width or gap in pixels, or nothing for `auto`, `normal` and
// units left to litehtml.
std::optional<double> LengthOf(const litehtml::element& element, const std::string& word) {
    if (word.empty() || word == "auto" || word == "normal") return std::nullopt;
    return ExactLength(element, word.c_str());
}

// The children that take part in the flow: blocks, or anything else (then
// the level cannot be dealt out).
bool FlowChildren(const litehtml::element& parent, std::vector<litehtml::element::ptr>& blocks) {
    for (std::size_t i = 0; i < parent.get_children_count(); ++i) {
        const litehtml::element::ptr child = parent.get_child(static_cast<int>(i));
        if (child->get_display() == litehtml::display_none || child->is_comment() || child->is_white_space() ||
            child->skip()) {
            continue;
        }
        // Inline content, floats and positioned children cannot be moved as whole blocks.
        if (!IsBlockLevel(child->get_display()) || !child->in_normal_flow() ||
            child->get_float() != litehtml::float_none) {
            return false;
        }
        blocks.push_back(child);
    }
    return true;
}

// The smallest column height into which the blocks go, in order and
// whole, in `count` columns: `tops` and `bottoms` are their outer edges, in
// the coordinates of the content that holds them all, from 0 to `end`; the
// first column starts at 0 and the last ends at `end`.
int BalancedHeight(const std::vector<int>& tops, const std::vector<int>& bottoms, int end, int count) {
    // Starts at the even share rounded up, then tries each pixel more. Blocks of 40, 30 and 30 in
    // two columns start at 50, where three columns would be needed, and fit at 60 as 40 and 30 +
    // 30.
    for (int height = std::max(1, (end + count - 1) / count); height < end; ++height) {
        int columns = 1;
        int start = 0;
        bool fits = true;
        for (std::size_t i = 0; i < tops.size() && fits; ++i) {
            // The last block counts down to the end of the content, so that space below it is
            // included.
            const int bottom = i + 1 == tops.size() ? end : bottoms[i];
            if (bottom - start > height) {
                ++columns;
                // Measuring from the new column's first block drops the space between it and the
                // block before.
                start = tops[i];
                fits = bottom - start <= height;
            }
        }
        if (fits && columns <= count) return height;
    }
    return end;
}

}  // namespace

// Looks only at whether a property is set on the element itself; ColumnsOf may still find no
// columns, as with auto.
bool AsksForColumns(const litehtml::element& element) {
    return element.get_style_property("columns", false, nullptr) != nullptr ||
           element.get_style_property("column-count", false, nullptr) != nullptr ||
           element.get_style_property("column-width", false, nullptr) != nullptr;
}

std::optional<Columns> ColumnsOf(const litehtml::element& element, int available) {
    const char* shorthand = element.get_style_property("columns", false, nullptr);
    const char* count_value = element.get_style_property("column-count", false, nullptr);
    const char* width_value = element.get_style_property("column-width", false, nullptr);
    if (shorthand == nullptr && count_value == nullptr && width_value == nullptr) return std::nullopt;
    int count = 0;
    std::optional<double> width;
    if (shorthand != nullptr) {
        for (std::string_view word : SplitAt(shorthand, ' ')) {
            const std::string token(Trimmed(word));
            if (IsCount(token)) {
                count = std::atoi(token.c_str());
            } else if (const std::optional<double> length = LengthOf(element, token)) {
                width = length;
            }
        }
    }
    if (count_value != nullptr && IsCount(count_value)) count = std::atoi(count_value);
    // Replaces the shorthand's width; auto clears it.
    if (width_value != nullptr) width = LengthOf(element, width_value);
    const char* gap_value = element.get_style_property("column-gap", false, nullptr);
    // Without a usable gap value the gap is the font size.
    const double gap = LengthOf(element, gap_value != nullptr ? gap_value : "").value_or(ExactFontSize(element));

    Columns columns;
    if (width && *width > 0) {
        // One gap is added to the available width because n columns have n - 1 gaps: 600 wide,
        // with columns of 180 and a gap of 16, gives 616 / 196, so 3. A given count can lower this
        // but not raise it.
        const int fitting = std::max(1, static_cast<int>(std::floor((available + gap) / (*width + gap))));
        columns.count = count > 0 ? std::min(count, fitting) : fitting;
    } else {
        columns.count = count;
    }
    // Also taken when neither a count nor a usable width was given, as count is then 0.
    if (columns.count < 2) return std::nullopt;
    columns.gap = static_cast<int>(std::lround(gap));
    // Three columns in 600 with gaps of 16 are (600 - 32) / 3 = 189 wide.
    columns.width = std::max(0, (available - (columns.count - 1) * columns.gap) / columns.count);
    return columns;
}

// Returns by how much the block became shorter, or 0 when its content could not be dealt out. The
// block must have been laid out, since the edges are read from it.
int SpreadIntoColumns(litehtml::element& block, const Columns& columns, int full_width) {
    // Down through single blocks to the level with more than one.
    std::vector<litehtml::element*> chain{&block};
    std::vector<litehtml::element::ptr> blocks;
    while (true) {
        blocks.clear();
        if (!FlowChildren(*chain.back(), blocks)) return 0;
        if (blocks.size() != 1) break;
        chain.push_back(blocks.front().get());
    }
    if (blocks.size() < 2) return 0;

    // The blocks' edges in the coordinates of the block's content.
    int offset = 0;
    // Starts at 1 because the block's own content is the origin.
    for (std::size_t i = 1; i < chain.size(); ++i) offset += chain[i]->get_position().y;
    std::vector<int> tops, bottoms;
    for (const litehtml::element::ptr& child : blocks) {
        tops.push_back(offset + child->top());
        bottoms.push_back(offset + child->bottom());
    }
    const int end = block.get_position().height;
    const int height = BalancedHeight(tops, bottoms, end, columns.count);
    int column = 0;
    int start = 0;
    for (std::size_t i = 0; i < blocks.size(); ++i) {
        const int bottom = i + 1 == blocks.size() ? end : bottoms[i];
        // The same walk as in BalancedHeight, so the breaks fall alike; the second test keeps what
        // is left in the last column.
        if (bottom - start > height && column + 1 < columns.count) {
            ++column;
            start = tops[i];
        }
        litehtml::position& position = blocks[i]->get_position();
        position.x += column * (columns.width + columns.gap);
        position.y -= start;
    }
    // The single blocks passed on the way down shrink and widen with the outer one, so that they
    // still enclose the columns.
    const int shorter = std::max(0, end - height);
    const int wider = std::max(0, full_width - block.get_position().width);
    for (litehtml::element* level : chain) {
        litehtml::position& position = level->get_position();
        position.height -= shorter;
        position.width += wider;
    }
    return shorter;
}

}  // namespace vellis::native
