/*
 * Reads a font-size value along two separate paths. KeywordSizeOf carries a keyword and the
 * product of the factors on it from parent to child, and KeywordPixels turns that pair into pixels
 * for a family; LitehtmlFontSize instead resolves the same value straight to pixels from the
 * parent's whole-pixel size.
 */
#include "render/litehtml/keyword_font_sizes.h"

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <string_view>

#include "base/text_helpers.h"
#include "render/litehtml/font_families.h"

namespace vellis::native {
namespace {

// The position here is what KeywordSize::keyword holds and what indexes both size tables, so the
// three arrays must keep the same order and length, with medium at 3.
constexpr const char* kKeywords[] = {"xx-small", "x-small", "small", "medium", "large", "x-large", "xx-large"};
// The sizes browsers give the keywords, in pixels, for a medium of 16
// pixels and for the monospace family's 13, measured.
constexpr int kSizes[] = {9, 10, 13, 16, 18, 24, 32};
constexpr int kMonospaceSizes[] = {9, 10, 12, 13, 16, 20, 26};

int KeywordIndex(std::string_view value) {
    for (std::size_t i = 0; i < std::size(kKeywords); ++i) {
        if (EqualsIgnoringAsciiCase(value, kKeywords[i])) return static_cast<int>(i);
    }
    return -1;
}

}  // namespace

bool IsGenericMonospaceOnly(const char* families) {
    if (families == nullptr) return false;
    const std::vector<std::string> names = SplitFamilyList(WithFacts(families, {}));
    return names.size() == 1 && EqualsIgnoringAsciiCase(names[0], "monospace");
}

std::optional<KeywordSize> KeywordSizeOf(const char* own_value, const std::optional<KeywordSize>& parent) {
    if (own_value == nullptr || EqualsIgnoringAsciiCase(Trimmed(own_value), "inherit")) return parent;
    const int keyword = KeywordIndex(Trimmed(own_value));
    if (keyword >= 0) return KeywordSize{keyword, 1};
    // A keyword above starts afresh whatever the parent has, but a factor needs a keyword size to
    // multiply.
    if (!parent) return std::nullopt;
    std::string_view rest;
    const std::optional<double> number = LeadingNumber(own_value, rest);
    if (!number || *number < 0) return std::nullopt;
    const std::string_view unit = Trimmed(rest);
    // Factors multiply down the tree: 1.5em inside 2em of medium is factor 3, which is 48 pixels,
    // or 39 in monospace.
    if (unit == "em") return KeywordSize{parent->keyword, parent->factor * *number};
    if (unit == "%") return KeywordSize{parent->keyword, parent->factor * *number / 100};
    return std::nullopt;
}

double KeywordPixels(const KeywordSize& size, bool monospace) {
    return (monospace ? kMonospaceSizes : kSizes)[size.keyword] * size.factor;
}

double LitehtmlFontSize(const char* own_value, int parent_size) {
    if (own_value == nullptr || EqualsIgnoringAsciiCase(Trimmed(own_value), "inherit")) return parent_size;
    const int keyword = KeywordIndex(Trimmed(own_value));
    // The family plays no part here: medium is 16 for monospace too.
    if (keyword >= 0) return kSizes[keyword];
    std::string_view rest;
    const std::optional<double> number = LeadingNumber(own_value, rest);
    // Without a number the unit stays empty, so no branch below reads the missing number and the
    // parent's size is returned.
    const std::string_view unit = number ? Trimmed(rest) : std::string_view();
    if (unit == "em") return *number * parent_size;
    // A percentage is cut down to whole pixels (16.8 pixels are 16), the
    // other lengths rounded.
    if (unit == "%") return std::trunc(*number * parent_size / 100);
    if (unit == "px") return *number;
    return parent_size;
}

}  // namespace vellis::native
