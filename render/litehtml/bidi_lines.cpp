/*
 * Gathers the inline content of each block into paragraphs, has fribidi give each character an
 * embedding level, and shifts the items of each line sideways into visual order. Collect records
 * which characters belong to which item, Finish turns levels and placed positions into lines, and
 * ReorderLine writes the new x positions into the elements. Layout must be finished first, and one
 * layout must be reordered only once: lines are found by positions that rise in logical order,
 * which no longer holds afterwards.
 */
#include "render/litehtml/bidi_lines.h"

#include <fribidi.h>
#include <glib.h>

#include <algorithm>
#include <cstring>
#include <vector>

namespace vellis::native {
namespace {

// Stands for an image or an inline block in the paragraph's text.
constexpr FriBidiChar kObjectReplacement = 0xFFFC;
constexpr FriBidiChar kLeftToRightIsolate = 0x2066;
constexpr FriBidiChar kRightToLeftIsolate = 0x2067;
constexpr FriBidiChar kFirstStrongIsolate = 0x2068;
constexpr FriBidiChar kPopDirectionalIsolate = 0x2069;

// Arabic digits (AN) are a weak type without the right-to-left bit, yet they take level 2 in a
// left-to-right paragraph, so they count too. The right-to-left isolate has that bit, so dir="rtl"
// around Latin text counts as well.
bool IsRightToLeft(FriBidiCharType type) { return FRIBIDI_IS_RTL(type) || type == FRIBIDI_TYPE_AN; }

// One thing litehtml placed on a line, and its characters in the paragraph.
struct Item {
    litehtml::element* element = nullptr;
    // Half-open range into Paragraph::text, at least one character long; the isolate controls
    // belong to no item.
    std::size_t begin = 0;
    std::size_t end = 0;
    bool space = false;
    int level = 0;
    int left = 0;   // of its margin box, in page coordinates
    int right = 0;
};

struct Paragraph {
    FriBidiParType base = FRIBIDI_PAR_LTR;
    std::vector<FriBidiChar> text;
    std::vector<Item> items;
};

// An unknown value counts like a missing attribute. Collect passes 0 as `otherwise` to tell "no
// isolate" from the three directions.
FriBidiParType DirectionOfAttribute(const char* dir, FriBidiParType otherwise) {
    if (dir == nullptr) return otherwise;
    if (litehtml::t_strcasecmp(dir, "rtl") == 0) return FRIBIDI_PAR_RTL;
    if (litehtml::t_strcasecmp(dir, "ltr") == 0) return FRIBIDI_PAR_LTR;
    if (litehtml::t_strcasecmp(dir, "auto") == 0) return FRIBIDI_PAR_ON;
    return otherwise;
}

// The base direction of a block's paragraphs: its dir attribute, else its
// direction property (inherited).
FriBidiParType BaseDirectionOf(const litehtml::element& block) {
    const char* direction = block.get_style_property("direction", true, "ltr");
    const FriBidiParType styled =
        direction != nullptr && litehtml::t_strcasecmp(direction, "rtl") == 0 ? FRIBIDI_PAR_RTL : FRIBIDI_PAR_LTR;
    return DirectionOfAttribute(block.get_attr("dir"), styled);
}

// Each byte that does not decode becomes one U+FFFD and reading resumes at the next byte: 'a',
// 0xFF, 'b' gives three characters.
void AppendUtf8(const std::string& text, std::vector<FriBidiChar>& out) {
    const char* p = text.c_str();
    const char* end = p + text.size();
    while (p < end) {
        const gunichar c = g_utf8_get_char_validated(p, end - p);
        if (c == static_cast<gunichar>(-1) || c == static_cast<gunichar>(-2)) {
            out.push_back(0xFFFD);
            ++p;
            continue;
        }
        out.push_back(c);
        p = g_utf8_next_char(p);
    }
}

class ParagraphReorderer {
public:
    // The block's own lines are moved before its nested blocks are visited. Moving an inline block
    // shifts its content as a whole, so the lines inside can still be told apart by position.
    void VisitBlock(const litehtml::element::ptr& block) {
        Paragraph paragraph;
        paragraph.base = BaseDirectionOf(*block);
        std::vector<litehtml::element::ptr> nested;
        Collect(block, paragraph, nested);
        Finish(paragraph);
        for (const auto& child : nested) VisitBlock(child);
    }

private:
    // The item gets at least one character whatever its text, because Finish reads
    // levels[item.begin].
    void AddItem(Paragraph& paragraph, litehtml::element* element, const std::string& text, bool space) {
        Item item;
        item.element = element;
        item.space = space;
        item.begin = paragraph.text.size();
        if (space) {
            paragraph.text.push_back(' ');
        } else if (text.empty()) {
            paragraph.text.push_back(kObjectReplacement);
        } else {
            AppendUtf8(text, paragraph.text);
        }
        item.end = paragraph.text.size();
        paragraph.items.push_back(item);
    }

    // The inline content of `parent` joins the paragraph; every block inside
    // it ends the paragraph and is visited on its own afterwards.
    void Collect(const litehtml::element::ptr& parent, Paragraph& paragraph,
                 std::vector<litehtml::element::ptr>& nested) {
        for (std::size_t i = 0; i < parent->get_children_count(); ++i) {
            const litehtml::element::ptr child = parent->get_child(static_cast<int>(i));
            if (!child || !child->is_visible()) continue;
            const litehtml::element_position position = child->get_element_position();
            if (child->get_float() != litehtml::float_none || position == litehtml::element_position_absolute ||
                position == litehtml::element_position_fixed) {
                nested.push_back(child);
                continue;
            }
            switch (child->get_display()) {
                case litehtml::display_inline_text: {
                    std::string text;
                    child->get_text(text);
                    AddItem(paragraph, child.get(), text, child->is_white_space());
                    break;
                }
                case litehtml::display_inline: {
                    // A dir attribute (or bdi) isolates the element's text.
                    const bool bdi = std::strcmp(child->get_tagName(), "bdi") == 0;
                    const FriBidiParType dir = DirectionOfAttribute(child->get_attr("dir"), bdi ? FRIBIDI_PAR_ON : 0);
                    if (dir != 0) {
                        paragraph.text.push_back(dir == FRIBIDI_PAR_RTL   ? kRightToLeftIsolate
                                                 : dir == FRIBIDI_PAR_LTR ? kLeftToRightIsolate
                                                                          : kFirstStrongIsolate);
                    }
                    Collect(child, paragraph, nested);
                    if (dir != 0) paragraph.text.push_back(kPopDirectionalIsolate);
                    break;
                }
                case litehtml::display_inline_block:
                case litehtml::display_inline_table:
                    // For the outer paragraph the box is one neutral character that moves as a
                    // unit; its own text forms separate paragraphs.
                    AddItem(paragraph, child.get(), std::string(), false);
                    nested.push_back(child);
                    break;
                default: {
                    // Text before and after a block child makes two paragraphs with the same base,
                    // so neither influences the levels of the other.
                    const FriBidiParType base = paragraph.base;
                    Finish(paragraph);
                    paragraph = Paragraph();
                    paragraph.base = base;
                    nested.push_back(child);
                    break;
                }
            }
        }
    }

    // Under a right-to-left base the levels start at 1, so even purely Latin text needs them.
    // Otherwise one right-to-left character is enough; without any, FRIBIDI_PAR_ON resolves to
    // left to right and nothing has to move.
    static bool NeedsReordering(const Paragraph& paragraph, const std::vector<FriBidiCharType>& types) {
        if (paragraph.items.empty()) return false;
        if (paragraph.base == FRIBIDI_PAR_RTL) return true;
        return std::any_of(types.begin(), types.end(), IsRightToLeft);
    }

    void Finish(Paragraph& paragraph) {
        const auto length = static_cast<FriBidiStrIndex>(paragraph.text.size());
        if (paragraph.items.empty() || length == 0) return;
        std::vector<FriBidiCharType> types(paragraph.text.size());
        fribidi_get_bidi_types(paragraph.text.data(), length, types.data());
        if (!NeedsReordering(paragraph, types)) return;
        std::vector<FriBidiBracketType> brackets(paragraph.text.size());
        fribidi_get_bracket_types(paragraph.text.data(), length, types.data(), brackets.data());
        std::vector<FriBidiLevel> levels(paragraph.text.size());
        // Goes in as the wanted direction and comes out resolved, so FRIBIDI_PAR_ON has become a
        // real direction when the base level is taken. On failure (0) the items stay where
        // litehtml put them.
        FriBidiParType base = paragraph.base;
        if (fribidi_get_par_embedding_levels_ex(types.data(), brackets.data(), length, &base, levels.data()) == 0) {
            return;
        }
        const int base_level = FRIBIDI_DIR_TO_LEVEL(base);

        for (Item& item : paragraph.items) {
            // An item is placed by its first strong character, or by its
            // first character when it has none; pango orders its inside.
            item.level = levels[item.begin];
            // For an opening bracket followed by Hebrew letters at the start of a left-to-right
            // paragraph, the bracket has level 0 and the letters level 1: the whole word moves at
            // level 1.
            for (std::size_t c = item.begin; c < item.end; ++c) {
                if (FRIBIDI_IS_STRONG(types[c])) {
                    item.level = levels[c];
                    break;
                }
            }
            const litehtml::position placed = item.element->get_placement();
            item.left = placed.x - item.element->content_margins_left();
            item.right = placed.right() + item.element->content_margins_right();
        }

        // litehtml fills each line from the left: a line starts where an
        // item lies left of the one before it.
        std::size_t start = 0;
        // Runs one past the end to flush the last line. Lefts of 0, 40, 80, 0, 40 give the lines
        // [0, 3) and [3, 5); an equal left, as after an item without width, starts no new line.
        for (std::size_t i = 1; i <= paragraph.items.size(); ++i) {
            if (i == paragraph.items.size() || paragraph.items[i].left < paragraph.items[i - 1].left) {
                ReorderLine(paragraph.items.data() + start, i - start, base_level);
                start = i;
            }
        }
    }

    static void ReorderLine(Item* items, std::size_t count, int base_level) {
        // Spaces at the end of a line take the paragraph's level.
        for (std::size_t i = count; i > 0 && items[i - 1].space; --i) items[i - 1].level = base_level;

        std::vector<std::size_t> order(count);
        for (std::size_t i = 0; i < count; ++i) order[i] = i;
        int highest = 0;
        // Stays above the levels in use when none is odd, so the reversal loop does not run and
        // the order stays logical.
        int lowest_odd = 255;
        for (std::size_t i = 0; i < count; ++i) {
            highest = std::max(highest, items[i].level);
            if (items[i].level % 2 == 1) lowest_odd = std::min(lowest_odd, items[i].level);
        }
        if (highest == 0) return;
        // From the highest level down to the lowest odd one, each run at or above the level is
        // reversed. With levels 1 1 2 2 2, level 2 makes the order 0 1 4 3 2 and level 1 then
        // makes it 2 3 4 1 0: the level 2 run reads forwards again, now at the line's left.
        for (int level = highest; level >= lowest_odd; --level) {
            for (std::size_t i = 0; i < count;) {
                if (items[order[i]].level < level) {
                    ++i;
                    continue;
                }
                std::size_t j = i;
                while (j < count && items[order[j]].level >= level) ++j;
                std::reverse(order.begin() + static_cast<std::ptrdiff_t>(i), order.begin() + static_cast<std::ptrdiff_t>(j));
                i = j;
            }
        }

        // Each item keeps the room it had up to the next item (its own box
        // and the gap after it) and goes where the visual order puts it.
        std::vector<int> room(count);
        // Lefts 10, 50, 60 and a last right edge of 100 give rooms of 40, 10, 40. In the order 2 1
        // 0 the items then start at 10, 50, 60, and the line still ends at 100.
        for (std::size_t i = 0; i < count; ++i) {
            room[i] = (i + 1 < count ? items[i + 1].left : items[i].right) - items[i].left;
        }
        int cursor = items[0].left;
        for (const std::size_t index : order) {
            // The position is relative to a parent, and the items of one line may have different
            // parents, so the shift is added instead of a page coordinate being assigned.
            items[index].element->get_position().x += cursor - items[index].left;
            cursor += room[index];
        }
    }
};

}  // namespace

// The letters "rtl" in either case are enough for true, wherever they stand: "turtle" matches too,
// which costs only a needless pass. Bytes that do not decode are skipped.
bool MayHoldRightToLeftText(std::string_view utf8) {
    for (std::size_t i = 0; i + 2 < utf8.size(); ++i) {
        if ((utf8[i] | 0x20) == 'r' && (utf8[i + 1] | 0x20) == 't' && (utf8[i + 2] | 0x20) == 'l') return true;
    }
    const char* p = utf8.data();
    const char* end = p + utf8.size();
    while (p < end) {
        if (static_cast<unsigned char>(*p) < 0x80) {
            ++p;
            continue;
        }
        const gunichar c = g_utf8_get_char_validated(p, end - p);
        if (c == static_cast<gunichar>(-1) || c == static_cast<gunichar>(-2)) {
            ++p;
            continue;
        }
        if (IsRightToLeft(fribidi_get_bidi_type(c))) return true;
        p = g_utf8_next_char(p);
    }
    return false;
}

void ReorderBidiLines(const litehtml::element::ptr& root) {
    if (!root) return;
    ParagraphReorderer().VisitBlock(root);
}

}  // namespace vellis::native
