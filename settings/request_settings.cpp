/*
 * Builds the settings of one picture request in two steps. RequestSettingsFrom copies the process
 * record, with numbers outside their ranges replaced by defaults. ApplyRequestOptions then reads
 * `key=value` lines, finds each key in FindOption's table and calls the setter stored there, which
 * checks the value and writes one field or returns a refusal. The setters work on a copy that
 * replaces the caller's settings once every line has been accepted.
 */
#include "settings/request_settings.h"

#include <functional>
#include <optional>
#include <string>

#include "base/text_helpers.h"

namespace vellis {
namespace {

using OptionSetter = std::function<Status(std::string_view value, RequestSettings& settings)>;

// Quotes the option as it was given, so `scale=9` yields a message beginning `option scale=9: a
// factor from`.
Status Refused(std::string_view key, std::string_view value, const std::string& why) {
    return Status(FailureReason::Internal, "option " + std::string(key) + "=" + std::string(value) + ": " + why);
}

// A whole number within the range, written in decimal: a size in pixels, or
// a budget in whole MiB or seconds.
template <typename Field>
OptionSetter WholeNumberOption(Field RequestSettings::*field, std::string_view key, const SettingRange& range,
                               const char* what, const char* unit) {
    // The setter outlives this call inside a static table, so it copies the range; key, what and
    // unit are only a view and pointers and must refer to text that lives as long, such as
    // literals.
    return [field, key, range, what, unit](std::string_view value, RequestSettings& settings) -> Status {
        const std::optional<int32_t> number = ParseWholeNumberIn(value, range);
        if (!number) {
            return Refused(key, value, std::string("a ") + what + " from " + std::to_string(range.minimum) + " to " +
                                           std::to_string(range.maximum) + " " + unit + " is needed");
        }
        settings.*field = *number;
        return {};
    };
}

// A template because top_height is an optional and the other sizes are plain integers; assigning
// the number also marks the optional as set.
template <typename Field>
OptionSetter SizeOption(Field RequestSettings::*field, std::string_view key, const SettingRange& range) {
    return WholeNumberOption(field, key, range, "size", "pixels");
}

OptionSetter BudgetOption(int32_t RequestSettings::*field, std::string_view key, const SettingRange& range,
                          const char* unit) {
    return WholeNumberOption(field, key, range, "budget", unit);
}

Status KindOption(std::string_view value, RequestSettings& settings) {
    if (EqualsIgnoringAsciiCase(value, "markdown")) {
        settings.kind = DocumentKind::Markdown;
    } else if (EqualsIgnoringAsciiCase(value, "html")) {
        settings.kind = DocumentKind::Html;
    } else {
        return Refused("as", value, "markdown or html is needed");
    }
    return {};
}

// An option outside the range is refused (the settings file's is read as the default).
Status ScaleOption(std::string_view value, RequestSettings& settings) {
    const std::optional<double> scale = ParseDecimal(value);
    // The empty check comes first because the next one dereferences; a NaN would fail Holds and be
    // refused too.
    if (!scale || !kScaleRange.Holds(*scale)) {
        return Refused("scale", value, "a factor from " + DecimalText(kScaleRange.minimum, 2) + " to " +
                                           DecimalText(kScaleRange.maximum, 2) + " is needed");
    }
    settings.scale = *scale;
    return {};
}

// Text options; an empty value clears what the settings file set.
OptionSetter TextOption(std::string RequestSettings::*field) {
    return [field](std::string_view value, RequestSettings& settings) -> Status {
        settings.*field = std::string(value);
        return {};
    };
}

// A request option only: it has no default.
constexpr SettingRange kTopHeightRange{1, kLargestPageSize, 0};

Status BaseOption(std::string_view value, RequestSettings& settings) {
    if (value.empty()) return Refused("base", value, "a folder is needed");
    settings.base_folder = std::string(value);
    return {};
}

struct OptionKey {
    const char* name;
    OptionSetter set;
};

// Names match exactly, case included. The table is static, so the returned pointer stays valid
// after the call.
const OptionKey* FindOption(std::string_view name) {
    static const OptionKey kOptions[] = {
        {"initial_width", SizeOption(&RequestSettings::initial_width, "initial_width", kInitialWidthRange)},
        {"initial_height", SizeOption(&RequestSettings::initial_height, "initial_height", kInitialHeightRange)},
        {"markdown_extensions", TextOption(&RequestSettings::markdown_extensions)},
        {"stylesheet", TextOption(&RequestSettings::stylesheet_path)},
        {"scale", ScaleOption},
        {"max_picture_mb", BudgetOption(&RequestSettings::max_picture_mb, "max_picture_mb", kMaxPictureMbRange, "MiB")},
        {"max_seconds", BudgetOption(&RequestSettings::max_seconds, "max_seconds", kMaxSecondsRange, "seconds")},
        {"as", KindOption},
        {"base", BaseOption},
        {"top_height", SizeOption(&RequestSettings::top_height, "top_height", kTopHeightRange)},
    };
    for (const OptionKey& option : kOptions) {
        if (name == option.name) return &option;
    }
    return nullptr;
}

}  // namespace

RequestSettings RequestSettingsFrom(const PluginSettings& settings) {
    RequestSettings request;
    // The record may hold what a dialog typed: outside the ranges, the defaults.
    request.initial_width = WithinRangeOrDefault(settings.initial_width, kInitialWidthRange);
    request.initial_height = WithinRangeOrDefault(settings.initial_height, kInitialHeightRange);
    request.markdown_extensions = settings.markdown_syntax_extensions;
    // A relative stylesheet from the settings file is taken from the module's folder; one given as
    // a request option is stored as written.
    request.stylesheet_path = ResolveBesideModule(settings.stylesheet);
    request.scale = WithinRangeOrDefault(settings.scale, kScaleRange);
    request.max_picture_mb = WithinRangeOrDefault(settings.max_picture_mb, kMaxPictureMbRange);
    request.max_seconds = WithinRangeOrDefault(settings.max_seconds, kMaxSecondsRange);
    // kind, base_folder and top_height have no counterpart in the record and stay unset until an
    // option sets them.
    return request;
}

Status ApplyRequestOptions(std::string_view options, RequestSettings& settings) {
    RequestSettings changed = settings;
    for (std::string_view line : SplitAt(options, '\n')) {
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        // Trimming serves the blank test only: ` scale=2` keeps its leading space and is refused
        // as an unknown option.
        if (Trimmed(line).empty()) continue;
        const std::size_t equals = line.find('=');
        const std::string_view key = equals == std::string_view::npos ? line : line.substr(0, equals);
        const OptionKey* option = FindOption(key);
        // A known key without `=` is refused here too, which also keeps equals + 1 below from
        // being computed on npos.
        if (option == nullptr || equals == std::string_view::npos) {
            return Status(FailureReason::Internal, "unknown option '" + std::string(line) + "'");
        }
        // The value is everything after the first `=`, further ones included: `base=/a=b` gives
        // `/a=b`. When a key repeats, the later line wins.
        if (Status set = option->set(line.substr(equals + 1), changed); !set.ok()) return set;
    }
    settings = std::move(changed);
    return {};
}

}  // namespace vellis
