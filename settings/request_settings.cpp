#include "settings/request_settings.h"

#include <cerrno>
#include <cstdlib>
#include <functional>

#include "base/text_helpers.h"

namespace vellis {
namespace {

using OptionSetter = std::function<Status(std::string_view value, RequestSettings& settings)>;

Status Refused(std::string_view key, std::string_view value, const std::string& why) {
    return Status(FailureReason::Internal, "option " + std::string(key) + "=" + std::string(value) + ": " + why);
}

// A whole number from 1 to kLargestOptionSize, written in decimal.
std::optional<int32_t> ParseSize(std::string_view value) {
    const std::string text(value);
    char* end = nullptr;
    errno = 0;
    const long long number = std::strtoll(text.c_str(), &end, 10);
    if (text.empty() || *end != '\0' || errno != 0 || number < 1 || number > kLargestOptionSize) return std::nullopt;
    return static_cast<int32_t>(number);
}

Status SizeRefused(std::string_view key, std::string_view value) {
    return Refused(key, value, "a size from 1 to " + std::to_string(kLargestOptionSize) + " pixels is needed");
}

OptionSetter SizeOption(int32_t RequestSettings::*field, std::string_view key) {
    return [field, key](std::string_view value, RequestSettings& settings) -> Status {
        const std::optional<int32_t> size = ParseSize(value);
        if (!size) return SizeRefused(key, value);
        settings.*field = *size;
        return {};
    };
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

// The settings file's factor is clamped into the range; an option outside it is refused.
Status ScaleOption(std::string_view value, RequestSettings& settings) {
    const std::optional<double> scale = ParseDecimal(value);
    if (!scale || *scale < kSmallestScale || *scale > kLargestScale) {
        return Refused("scale", value, "a factor from 0.5 to 4 is needed");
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

Status TopHeightOption(std::string_view value, RequestSettings& settings) {
    settings.top_height = ParseSize(value);
    if (!settings.top_height) return SizeRefused("top_height", value);
    return {};
}

Status BaseOption(std::string_view value, RequestSettings& settings) {
    if (value.empty()) return Refused("base", value, "a folder is needed");
    settings.base_folder = std::string(value);
    return {};
}

struct OptionKey {
    const char* name;
    OptionSetter set;
};

const OptionKey* FindOption(std::string_view name) {
    static const OptionKey kOptions[] = {
        {"initial_width", SizeOption(&RequestSettings::initial_width, "initial_width")},
        {"initial_height", SizeOption(&RequestSettings::initial_height, "initial_height")},
        {"markdown_extensions", TextOption(&RequestSettings::markdown_extensions)},
        {"stylesheet", TextOption(&RequestSettings::stylesheet_path)},
        {"scale", ScaleOption},
        {"as", KindOption},
        {"base", BaseOption},
        {"top_height", TopHeightOption},
    };
    for (const OptionKey& option : kOptions) {
        if (name == option.name) return &option;
    }
    return nullptr;
}

}  // namespace

RequestSettings RequestSettingsFrom(const PluginSettings& settings) {
    RequestSettings request;
    request.initial_width = settings.initial_width;
    request.initial_height = settings.initial_height;
    request.markdown_extensions = settings.markdown_syntax_extensions;
    request.stylesheet_path = ResolveBesideModule(settings.stylesheet);
    request.scale = settings.scale;
    return request;
}

Status ApplyRequestOptions(std::string_view options, RequestSettings& settings) {
    RequestSettings changed = settings;
    for (std::string_view line : SplitAt(options, '\n')) {
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        if (Trimmed(line).empty()) continue;
        const std::size_t equals = line.find('=');
        const std::string_view key = equals == std::string_view::npos ? line : line.substr(0, equals);
        const OptionKey* option = FindOption(key);
        if (option == nullptr || equals == std::string_view::npos) {
            return Status(FailureReason::Internal, "unknown option '" + std::string(line) + "'");
        }
        if (Status set = option->set(line.substr(equals + 1), changed); !set.ok()) return set;
    }
    settings = std::move(changed);
    return {};
}

}  // namespace vellis
