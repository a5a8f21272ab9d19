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

// A whole number from 1 to `largest`, written in decimal; `what` names it
// when it is refused ("a size", with "pixels" as its `unit`).
OptionSetter NumberOption(int32_t RequestSettings::*field, std::string_view key, const char* what, int32_t largest,
                          const char* unit) {
    return [=](std::string_view value, RequestSettings& settings) -> Status {
        const std::string text(value);
        char* end = nullptr;
        errno = 0;
        const long long number = std::strtoll(text.c_str(), &end, 10);
        if (text.empty() || *end != '\0' || errno != 0 || number < 1 || number > largest) {
            return Refused(key, value,
                           std::string(what) + " from 1 to " + std::to_string(largest) + " " + unit + " is needed");
        }
        settings.*field = static_cast<int32_t>(number);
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
        {"initial_width",
         NumberOption(&RequestSettings::initial_width, "initial_width", "a size", kLargestOptionSize, "pixels")},
        {"initial_height",
         NumberOption(&RequestSettings::initial_height, "initial_height", "a size", kLargestOptionSize, "pixels")},
        {"max_picture_mb", NumberOption(&RequestSettings::max_picture_mb, "max_picture_mb", "a budget",
                                        kLargestMaxPictureMb, "MiB")},
        {"max_seconds",
         NumberOption(&RequestSettings::max_seconds, "max_seconds", "a budget", kLargestMaxSeconds, "seconds")},
        {"as", KindOption},
        {"base", BaseOption},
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
    request.max_picture_mb = settings.max_picture_mb;
    request.max_seconds = settings.max_seconds;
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
