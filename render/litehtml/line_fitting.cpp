#include "render/litehtml/line_fitting.h"

#include <cmath>
#include <optional>
#include <vector>

#include "render/litehtml/document_mode.h"
#include "render/litehtml/flow_block.h"
#include "render/litehtml/script_element.h"

namespace vellis::native {
namespace {

int Rounded(double pixels) { return static_cast<int>(std::floor(pixels + 0.5)); }

// Browsers keep lengths in 64ths of a pixel.
double InLayoutUnits(double pixels) { return std::round(pixels * 64) / 64; }

bool HasNormalLineHeight(const litehtml::element& element) {
    litehtml::css_length line_height;
    line_height.fromString(element.get_style_property("line-height", true, "normal"), "normal");
    return line_height.is_predefined();
}

// How far relative positioning moved the element down; the line is built
// from where it was before.
int RelativeShift(const litehtml::element& element) {
    litehtml::css_offsets offsets;
    if (element.get_element_position(&offsets) != litehtml::element_position_relative) return 0;
    const auto pixels = [](const litehtml::css_length& length) {
        return length.units() == litehtml::css_units_percentage ? 0 : length.calc_percent(0);
    };
    if (!offsets.top.is_predefined()) return pixels(offsets.top);
    if (!offsets.bottom.is_predefined()) return -pixels(offsets.bottom);
    return 0;
}

void Include(LineExtent& line, const LineExtent& box) {
    line.above = std::max(line.above, box.above);
    line.below = std::max(line.below, box.below);
}

// A superscript or subscript laid out as an inline block, to be put back
// on its shifted baseline.
struct Script {
    litehtml::element* element;
    double shift;
};

// What a line of the block becomes.
struct MeasuredLine {
    LineExtent extent;
    int baseline = 0;  // where litehtml put it
    std::vector<Script> scripts;
};

class LineMeasure {
public:
    LineMeasure(litehtml::element& block, const FlowContext& context)
        : block_(block), context_(context), quirks_(HasLineHeightQuirks(context.mode())) {}

    // Nothing for a line that is left as litehtml made it: one without
    // text, or with a box aligned to the line's top or bottom.
    std::optional<MeasuredLine> Measure(litehtml::box& box) {
        litehtml::elements_vector items;
        box.get_elements(items);
        MeasuredLine line;
        std::optional<int> baseline;
        std::vector<litehtml::element*> boxes;  // placed around the baseline by their own geometry
        bool own_text = false;
        for (const litehtml::element::ptr& item : items) {
            if (item->skip()) continue;
            const litehtml::element::ptr parent = item->parent();
            if (!parent) return std::nullopt;
            if (item->get_display() == litehtml::display_inline_text) {
                if (parent.get() == &block_) own_text = true;
                litehtml::font_metrics metrics;
                const litehtml::uint_ptr font = item->get_font(&metrics);
                if (!baseline && metrics.height > 0 &&
                    item->get_element_position() != litehtml::element_position_relative) {
                    baseline = item->get_position().y + metrics.ascent;
                }
                // A word in a fallback face: with a normal line height, the
                // line makes room for that face too.
                if (font != parent->get_font() && HasNormalLineHeight(*parent)) {
                    if (const std::optional<LineFont> face = context_.LineFontOf(font)) {
                        Include(line.extent, {static_cast<double>(face->ascent), static_cast<double>(face->descent)});
                    }
                }
                if (!IncludeInlineBoxes(line.extent, *parent, quirks_)) return std::nullopt;
                continue;
            }
            const litehtml::vertical_align align = item->get_vertical_align();
            if (align == litehtml::va_top || align == litehtml::va_bottom) return std::nullopt;
            if (auto* script = dynamic_cast<ScriptElement*>(item.get());
                script != nullptr && script->get_display() == litehtml::display_inline_block) {
                const double shift = script->BaselineShift();
                const LineExtent own = InlineBoxExtent(*script, context_);
                Include(line.extent, {own.above + shift, own.below - shift});
                line.scripts.push_back({script, shift});
            } else {
                boxes.push_back(item.get());
            }
            if (!quirks_ && !IncludeInlineBoxes(line.extent, *parent, false)) return std::nullopt;
        }
        if (!baseline) return std::nullopt;
        line.baseline = *baseline;
        for (litehtml::element* placed : boxes) {
            const int top = placed->top() - RelativeShift(*placed);
            Include(line.extent, {static_cast<double>(line.baseline - top),
                                  static_cast<double>(top + placed->height() - line.baseline)});
        }
        // A list item's marker is text of its own.
        if (!quirks_ || own_text || block_.get_display() == litehtml::display_list_item) {
            Include(line.extent, InlineBoxExtent(block_, context_));
        }
        return line;
    }

private:
    // The boxes of the element and of the inline elements it is in, up to
    // the block; with `innermost`, the element's alone (in quirks mode only
    // the boxes that hold text directly take part). False when the element
    // is not inside the block.
    bool IncludeInlineBoxes(LineExtent& line, litehtml::element& element, bool innermost) {
        for (litehtml::element* at = &element; at != &block_;) {
            Include(line, InlineBoxExtent(*at, context_));
            if (innermost) return true;
            const litehtml::element::ptr up = at->parent();
            if (!up) return false;
            at = up.get();
        }
        return true;
    }

    litehtml::element& block_;
    const FlowContext& context_;
    const bool quirks_;
};

// Moves the line's content so that its baseline is at `baseline`, and its
// scripts to theirs, `exact_baseline` less their shifts.
void MoveOntoBaseline(litehtml::box& box, const MeasuredLine& line, int baseline, double exact_baseline) {
    const int move = baseline - line.baseline;
    if (move != 0) {
        litehtml::elements_vector items;
        box.get_elements(items);
        for (const litehtml::element::ptr& item : items) item->get_position().y += move;
    }
    for (const Script& script : line.scripts) {
        auto* element = static_cast<ScriptElement*>(script.element);
        const int own_baseline = element->bottom() - RelativeShift(*element) - element->OwnBaseline();
        element->get_position().y += Rounded(exact_baseline - script.shift) - own_baseline;
    }
}

}  // namespace

LineExtent InlineBoxExtent(litehtml::element& element, const FlowContext& context) {
    if (const std::optional<LineExtent> known = context.KnownInlineBox(element)) return *known;
    LineExtent extent;
    if (const std::optional<LineFont> font = context.LineFontOf(element.get_font())) {
        if (HasNormalLineHeight(element)) {
            extent = {static_cast<double>(font->ascent), static_cast<double>(font->descent)};
        } else {
            const double line_height = InLayoutUnits(ExactLineHeight(element).value_or(element.line_height()));
            const double leading = line_height - (font->text_ascent + font->text_descent);
            extent.above = font->text_ascent + std::floor(leading / 2);
            extent.below = line_height - extent.above;
        }
    }
    context.RecordInlineBox(element, extent);
    return extent;
}

int FitLines(litehtml::element& block, litehtml::box::vector& boxes, const LineSpread& spread, bool measure,
             const FlowContext& context, int& last_baseline_change) {
    last_baseline_change = 0;
    const bool fractional_spread = spread.whole > 0 && spread.exact > 0 && std::abs(spread.exact - spread.whole) > 1e-6;
    // Lines of whole pixels leave any carried fraction as it is: it is
    // taken from the context at the first line that adds one.
    double carry = 0;
    bool carrying = false;
    auto carry_from_context = [&] {
        if (!carrying) carry = context.CarryBeforeLines(block);
        carrying = true;
    };
    LineMeasure measurer(block, context);
    int shift = 0;
    for (const litehtml::box::ptr& box : boxes) {
        if (shift != 0) box->y_shift(shift);
        last_baseline_change = 0;
        if (box->get_type() != litehtml::box_line) continue;
        const std::optional<MeasuredLine> line = measure ? measurer.Measure(*box) : std::nullopt;
        if (!line) {
            if (!fractional_spread || box->height() != spread.whole) continue;
            carry_from_context();
            carry += spread.exact - spread.whole;
            const int step = Rounded(carry);
            carry -= step;
            shift += step;
            continue;
        }
        const double height = line->extent.above + line->extent.below;
        if (height != std::floor(height) || line->extent.above != std::floor(line->extent.above) ||
            !line->scripts.empty()) {
            carry_from_context();
        }
        const double exact_top = box->top() + carry;
        const double exact_baseline = exact_top + line->extent.above;
        const int baseline = Rounded(exact_baseline);
        MoveOntoBaseline(*box, *line, baseline, exact_baseline);
        const double exact_bottom = exact_top + std::max(0.0, height);
        const int bottom = Rounded(exact_bottom);
        if (carrying) carry = exact_bottom - bottom;
        last_baseline_change = (bottom - baseline) - (box->bottom() - line->baseline);
        shift += bottom - box->bottom();
    }
    if (carrying) context.CarryAfterLines(block, carry);
    return shift;
}

}  // namespace vellis::native
