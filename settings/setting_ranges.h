// The values a numeric setting may take, one rule for the settings file, the
// per-request options and the command that edits the file: a value outside
// its range is refused where it is typed, and read as the setting's default
// where it is found in the file.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace vellis {

struct SettingRange {
    int32_t minimum;
    int32_t maximum;
    int32_t default_value;

    bool Holds(int64_t value) const { return value >= minimum && value <= maximum; }
};

// A page must be at least one pixel, and no larger than a picture can ever be
// laid out.
constexpr int32_t kLargestPageSize = 100000;
constexpr SettingRange kInitialWidthRange{1, kLargestPageSize, 800};
constexpr SettingRange kInitialHeightRange{1, kLargestPageSize, 600};

// The budgets of one request: the largest picture, in MiB of its pixel block
// (a 32-bit host has far less room for one), and the longest it may take, in
// seconds.
constexpr SettingRange kMaxPictureMbRange{1, 1 << 20, sizeof(void*) >= 8 ? 1024 : 512};
constexpr SettingRange kMaxSecondsRange{1, 24 * 60 * 60, 30};

// A factor, such as the scale.
struct FactorRange {
    double minimum;
    double maximum;
    double default_value;

    bool Holds(double value) const { return value >= minimum && value <= maximum; }
};

// The picture's size over the layout's.
constexpr FactorRange kScaleRange{0.5, 4, 1};

// The value when the range holds it, else the range's default.
int32_t WithinRangeOrDefault(int32_t value, const SettingRange& range);
double WithinRangeOrDefault(double value, const FactorRange& range);

// A whole number in plain decimal ("-" allowed, nothing else around it) that
// the range holds; empty otherwise.
std::optional<int32_t> ParseWholeNumberIn(std::string_view text, const SettingRange& range);

}  // namespace vellis
