/*
 * Works out an element's font size and language before litehtml parses its styles, and writes them
 * into the element's style. PrepareElementFont tries size keywords first, then lengths against the
 * parent's exact size. The rounded size goes into font-size; the fractional size and the language
 * travel inside the font-family value, where the element's children find them in turn.
 */
#include "render/litehtml/element_fonts.h"

#include <cmath>
#include <optional>
#include <string>

#include "base/text_helpers.h"
#include "render/litehtml/flow_block.h"
#include "render/litehtml/font_families.h"
#include "render/litehtml/keyword_font_sizes.h"

namespace vellis::native {
namespace {

constexpr double kMediumSize = 16;

// A lang attribute's value as the fonts take it: lower case, trimmed;
// empty for English, whose faces are the default ones, and for an empty
// value, which says the language is unknown.
std::string LanguageTag(const char* value) {
    std::string tag = AsciiLowered(Trimmed(value));
    for (char& c : tag) {
        if (c == '_') c = '-';
    }
    // Underscores are already hyphens here, so en_GB counts as English too.
    if (tag == "en" || tag.compare(0, 3, "en-") == 0) return {};
    return tag;
}

// A size the page gives in a length, in pixels; nothing for units left to
// litehtml.
std::optional<double> LengthSize(const char* value, double parent_size) {
    // Without a font-size of its own the element takes the parent's size, fraction included.
    if (value == nullptr) return parent_size;
    std::string_view rest;
    const std::optional<double> number = LeadingNumber(value, rest);
    if (!number || *number < 0) return std::nullopt;
    const std::string_view unit = Trimmed(rest);
    if (unit == "px") return *number;
    if (unit == "em") return *number * parent_size;
    if (unit == "%") return *number * parent_size / 100;
    return std::nullopt;
}

bool IsWhole(double size) { return std::abs(size - std::round(size)) < 0.005; }

}  // namespace

double PrepareElementFont(litehtml::element& element, litehtml::style& style, const FlowContext& context,
                          bool is_reparse) {
    if (const char* attribute = element.get_attr("style")) style.add(attribute, nullptr, &element);
    const litehtml::element::ptr parent = element.parent();
    const FontFacts inherited =
        parent ? FactsOf(parent->get_style_property("font-family", true, kStandardFamily)) : FontFacts();
    const int parent_whole = parent ? parent->get_font_size() : static_cast<int>(kMediumSize);
    const double parent_size = inherited.size_px > 0 ? inherited.size_px : parent_whole;

    const char* own = element.get_style_property("font-size", false, nullptr);
    std::optional<KeywordSize> keyword;
    // On a reparse, font-size may hold the pixels set below in place of the page's keyword, so the
    // recorded keyword is used.
    if (is_reparse && context.HasKeywordSize(element)) {
        keyword = context.KeywordSizeOf(element);
    } else {
        keyword = KeywordSizeOf(own, parent ? context.KeywordSizeOf(*parent) : KeywordSize{});
        context.RecordKeywordSize(element, keyword);
    }
    const char* families = element.get_style_property("font-family", true, kStandardFamily);
    const std::optional<double> size =
        keyword ? std::optional<double>(KeywordPixels(*keyword, IsGenericMonospaceOnly(families)))
                : LengthSize(own, parent_size);
    if (size) {
        // A size of 18.72 is compared and set as 19 here, while 18.72 itself goes into the facts.
        const long whole = std::lround(*size);
        if (std::lround(LitehtmlFontSize(own, parent_whole)) != whole) {
            style.add_property("font-size", (std::to_string(whole) + "px").c_str(), nullptr, true, &element);
        }
    }

    FontFacts facts;
    const char* lang = element.get_attr("lang");
    // A lang of en inside other content must clear the inherited language, so the attribute's
    // presence decides, not the tag made from it.
    facts.language = lang != nullptr ? LanguageTag(lang) : inherited.language;
    facts.size_px = size && !IsWhole(*size) ? *size : 0;
    const FontFacts carried = FactsOf(families);
    // font-family is inherited with the parent's facts in it: a 16 pixel child of a 14.4 pixel
    // parent carries 14.4 and must be rewritten with 0, which stands for no fraction.
    if (carried.language != facts.language || std::abs(carried.size_px - facts.size_px) > 0.0005) {
        style.add_property("font-family", WithFacts(families, facts).c_str(), nullptr, true, &element);
    }
    return size.value_or(0);
}

}  // namespace vellis::native
