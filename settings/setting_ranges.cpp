/*
 * Checks numbers against a setting's range, giving the default for stored values outside it and an
 * empty result for typed text.
 */
#include "settings/setting_ranges.h"

#include "base/text_helpers.h"

namespace vellis {

int32_t WithinRangeOrDefault(int32_t value, const SettingRange& range) {
    return range.Holds(value) ? value : range.default_value;
}

double WithinRangeOrDefault(double value, const FactorRange& range) {
    return range.Holds(value) ? value : range.default_value;
}

std::optional<int32_t> ParseWholeNumberIn(std::string_view text, const SettingRange& range) {
    const std::optional<long long> number = ParseWholeNumber(text, range.minimum, range.maximum);
    if (!number) return std::nullopt;
    // The cast loses nothing, since both range limits are int32_t.
    return static_cast<int32_t>(*number);
}

}  // namespace vellis
