/*
 * Turns the command line's options into key and value pairs for the plug-in or its settings file,
 * driven by one table. KeyedOptionsOf collects the options that were given, and OptionLines joins
 * them into text. ExplainRefusal rebuilds the same "key=value" form to find which option a refusal
 * is about, so the two functions must change together.
 */
#include "tools/vellis/run_options.h"

#include <filesystem>

namespace vellis::cli {
namespace {

// The two flags at the end of a row are is_path and is_settings_key: --stylesheet is both, while
// --base is a path that belongs to a single run only.
const KeyedOption kKeyedOptions[] = {
    {"--width", "initial_width", &CommandLine::width, false, true},
    {"--height", "initial_height", &CommandLine::height, false, true},
    {"--scale", "scale", &CommandLine::scale, false, true},
    {"--stylesheet", "stylesheet", &CommandLine::stylesheet, true, true},
    {"--markdown-extensions", "markdown_extensions", &CommandLine::markdown_extensions, false, true},
    {"--max-picture-mb", "max_picture_mb", &CommandLine::max_picture_mb, false, true},
    {"--max-seconds", "max_seconds", &CommandLine::max_seconds, false, true},
    {"--as", "as", &CommandLine::kind, false, false},
    {"--base", "base", &CommandLine::base, true, false},
};

std::string Absolute(const std::string& path) {
    // An error leaves the result empty instead of throwing, and the path is then sent as typed.
    std::error_code ignored;
    const std::filesystem::path absolute = std::filesystem::absolute(path, ignored);
    return absolute.empty() ? path : absolute.string();
}

}  // namespace

std::optional<std::vector<SentOption>> KeyedOptionsOf(const CommandLine& line, OptionsFor use, std::string& error) {
    std::vector<SentOption> options;
    for (const KeyedOption& option : kKeyedOptions) {
        const std::optional<std::string>& value = line.*option.value;
        if (!value || (use == OptionsFor::SettingsFile && !option.is_settings_key)) continue;
        // Each option becomes one line of text, so a break inside a value would start a second
        // option.
        if (value->find_first_of("\r\n") != std::string::npos) {
            error = std::string(option.flag) + " cannot hold a line break";
            return std::nullopt;
        }
        // An empty value stays empty; made absolute, it could name a folder instead of nothing.
        const bool absolute = use == OptionsFor::Run && option.is_path && !value->empty();
        options.push_back({option.flag, option.key, absolute ? Absolute(*value) : *value});
    }
    return options;
}

std::string OptionLines(const std::vector<SentOption>& options) {
    std::string lines;
    for (const SentOption& option : options) lines += std::string(option.key) + "=" + option.value + "\n";
    return lines;
}

std::string ExplainRefusal(const std::string& refusal, const std::vector<SentOption>& options) {
    for (const SentOption& option : options) {
        const std::string line = std::string(option.key) + "=" + option.value;
        const std::string named = std::string(option.flag) + " " + option.value;
        // Skips "option " (7 characters) and the line but keeps the colon: "option scale=9: too
        // big" becomes "--scale 9: too big".
        if (refusal.rfind("option " + line + ": ", 0) == 0) return named + refusal.substr(line.size() + 7);
        if (refusal == "unknown option '" + line + "'") return named + ": the plug-in does not take this option";
    }
    // A refusal that matches none of the options sent is passed on unchanged.
    return refusal;
}

}  // namespace vellis::cli
