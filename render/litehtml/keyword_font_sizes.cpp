#include "render/litehtml/keyword_font_sizes.h"

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <iterator>

#include "base/text_helpers.h"
#include "render/litehtml/flow_block.h"
#include "render/litehtml/font_families.h"

namespace vellis::native {
namespace {

constexpr const char* kKeywords[] = {"xx-small", "x-small", "small", "medium", "large", "x-large", "xx-large"};
// The sizes browsers give the keywords, in pixels, for a medium of 16
// pixels and for the monospace family's 13, measured.
constexpr int kSizes[] = {9, 10, 13, 16, 18, 24, 32};
constexpr int kMonospaceSizes[] = {9, 10, 12, 13, 16, 20, 26};

int KeywordIndex(const char* value) {
    for (std::size_t i = 0; i < std::size(kKeywords); ++i) {
        if (EqualsIgnoringAsciiCase(value, kKeywords[i])) return static_cast<int>(i);
    }
    return -1;
}

}  // namespace

bool IsGenericMonospaceOnly(const char* families) {
    if (families == nullptr) return false;
    const std::vector<std::string> names = SplitFamilyList(WithLanguage(families, {}));
    return names.size() == 1 && EqualsIgnoringAsciiCase(names[0], "monospace");
}

std::optional<KeywordSize> KeywordSizeOf(const char* own_value, const std::optional<KeywordSize>& parent) {
    if (own_value == nullptr || EqualsIgnoringAsciiCase(Trimmed(own_value), "inherit")) return parent;
    const int keyword = KeywordIndex(std::string(Trimmed(own_value)).c_str());
    if (keyword >= 0) return KeywordSize{keyword, 1};
    if (!parent) return std::nullopt;
    char* end = nullptr;
    const double number = std::strtod(own_value, &end);
    if (end == own_value || number < 0) return std::nullopt;
    const std::string_view unit = Trimmed(end);
    if (unit == "em") return KeywordSize{parent->keyword, parent->factor * number};
    if (unit == "%") return KeywordSize{parent->keyword, parent->factor * number / 100};
    return std::nullopt;
}

double KeywordPixels(const KeywordSize& size, bool monospace) {
    return (monospace ? kMonospaceSizes : kSizes)[size.keyword] * size.factor;
}

std::optional<std::string> KeywordFontSize(const litehtml::element& element, const FlowContext& context,
                                           bool is_reparse) {
    const litehtml::element::ptr parent = element.parent();
    const char* own = element.get_style_property("font-size", false, nullptr);
    std::optional<KeywordSize> size;
    if (is_reparse && context.HasKeywordSize(element)) {
        size = context.KeywordSizeOf(element);
    } else {
        size = KeywordSizeOf(own, parent ? context.KeywordSizeOf(*parent) : KeywordSize{});
        context.RecordKeywordSize(element, size);
    }
    if (!size) return std::nullopt;
    const bool monospace = IsGenericMonospaceOnly(element.get_style_property("font-family", true, nullptr));
    const long wanted = std::lround(KeywordPixels(*size, monospace));
    // What litehtml makes of the value, from the parent's size.
    const double inherited = parent ? parent->get_font_size() : kSizes[3];
    double litehtmls = inherited;
    if (own != nullptr && !EqualsIgnoringAsciiCase(Trimmed(own), "inherit")) {
        const int keyword = KeywordIndex(std::string(Trimmed(own)).c_str());
        char* end = nullptr;
        const double number = std::strtod(own, &end);
        const std::string_view unit = end != own ? Trimmed(end) : std::string_view();
        if (keyword >= 0) {
            litehtmls = kSizes[keyword];
        } else if (unit == "em") {
            litehtmls = number * inherited;
        } else if (unit == "%") {
            litehtmls = number * inherited / 100;
        } else if (unit == "px") {
            litehtmls = number;
        }
    }
    if (std::lround(litehtmls) == wanted) return std::nullopt;
    return std::to_string(wanted) + "px";
}

void ApplyKeywordFontSize(litehtml::element& element, litehtml::style& style, const FlowContext& context,
                          bool is_reparse) {
    if (const char* attribute = element.get_attr("style")) style.add(attribute, nullptr, &element);
    if (const std::optional<std::string> size = KeywordFontSize(element, context, is_reparse)) {
        style.add_property("font-size", size->c_str(), nullptr, true, &element);
    }
}

}  // namespace vellis::native
