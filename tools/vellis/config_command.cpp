/*
 * Shows or changes the settings stored beside the plug-in module. Configure points the shared
 * Settings() at the module's .ini file and loads it, then ChangesOf turns the command line into a
 * SettingsChanges and StoreChanges saves that and compares what the file gives back. The order
 * matters: the checks start from the loaded settings, and both saving and printing use the path
 * set there. A failed step ends the command with its Trouble before anything is printed.
 */
#include "tools/vellis/config_command.h"

#include <cstdio>
#include <filesystem>
#include <utility>
#include <vector>

#include "settings/plugin_settings.h"
#include "settings/request_settings.h"
#include "settings/settings_changes.h"
#include "tools/vellis/exit_codes.h"
#include "tools/vellis/result_codes.h"
#include "tools/vellis/run_options.h"

namespace vellis::cli {
namespace {

// Decides between changing settings and merely showing them. A new option that config stores must
// be listed here too, or a line with that option alone counts as having no changes.
bool HasChanges(const CommandLine& line) {
    return line.width || line.height || line.scale || line.stylesheet || line.markdown_extensions ||
           line.markdown_file_patterns || line.html_file_patterns || line.preview || line.max_picture_mb ||
           line.max_seconds || line.defaults;
}

// The values as the settings take them: the keys that a request takes too
// are checked by the same rules, the file patterns are any text of one line.
// --defaults is both default buttons of the dialog, pressed before the named
// values are typed.
std::optional<Trouble> ChangesOf(const CommandLine& line, SettingsChanges& changes) {
    std::string error;
    const std::optional<std::vector<SentOption>> keyed = KeyedOptionsOf(line, OptionsFor::SettingsFile, error);
    if (!keyed) return Trouble{kExitUsage, error};
    // The checks run on a copy that starts from the current settings, so a refused value leaves
    // Settings() as it was.
    RequestSettings checked = RequestSettingsFrom(Settings());
    if (const Status taken = ApplyRequestOptions(OptionLines(*keyed), checked); !taken.ok()) {
        return Trouble{kExitUsage, ExplainRefusal(taken.failure().detail, *keyed)};
    }
    const std::pair<const char*, const std::optional<std::string>*> patterns[] = {
        {"--markdown-ext", &line.markdown_file_patterns}, {"--html-ext", &line.html_file_patterns}};
    for (const auto& [flag, value] : patterns) {
        // For example, a pattern list with a newline in it is refused with exit code 2 before
        // anything is saved.
        if (*value && (*value)->find_first_of("\r\n") != std::string::npos) {
            return Trouble{kExitUsage, std::string(flag) + " cannot hold a line break"};
        }
    }
    if (line.preview && *line.preview != "1" && *line.preview != "0") {
        return Trouble{kExitUsage, "--preview " + *line.preview + ": 1 or 0 is needed"};
    }
    // Reached only when every check has passed, so a refused command line leaves `changes`
    // untouched.
    changes.default_sizes = changes.default_lists = line.defaults;
    // Only options that were given are copied. For the others `checked` still holds the current
    // value, which is no change the user asked for.
    if (line.width) changes.initial_width = checked.initial_width;
    if (line.height) changes.initial_height = checked.initial_height;
    // The patterns need no test of their own: they are optional on the command line, and an absent
    // one is passed on as absent.
    changes.markdown_extensions = line.markdown_file_patterns;
    changes.html_extensions = line.html_file_patterns;
    if (line.markdown_extensions) changes.markdown_syntax_extensions = checked.markdown_extensions;
    if (line.stylesheet) changes.stylesheet = checked.stylesheet_path;
    if (line.scale) changes.scale = checked.scale;
    // The check above left only "1" and "0", so anything but "1" means off here.
    if (line.preview) changes.preview = *line.preview == "1";
    if (line.max_picture_mb) changes.max_picture_mb = checked.max_picture_mb;
    if (line.max_seconds) changes.max_seconds = checked.max_seconds;
    return std::nullopt;
}

// Saves the changes and reads the file back: what it gives must be what was
// stored.
std::optional<Trouble> StoreChanges(const SettingsChanges& changes) {
    if (const Status saved = ApplySettingsChanges(changes); !saved.ok()) {
        return Trouble{ExitCodeFor(saved.reason()), Describe(saved.failure())};
    }
    // The text is taken before LoadSettings, because both lists come from the same shared
    // Settings() and the load replaces its values.
    const std::vector<SettingText> stored = SettingsAsText(Settings());
    LoadSettings();
    const std::vector<SettingText> read_back = SettingsAsText(Settings());
    // Entries are compared by position, which relies on SettingsAsText giving the same keys in the
    // same order both times.
    for (std::size_t i = 0; i < stored.size(); ++i) {
        if (stored[i].value == read_back[i].value) continue;
        return Trouble{kExitOutputFailed, "the settings file " + Settings().settings_path +
                                              " does not read back as written: " + stored[i].key + " is '" +
                                              read_back[i].value + "', not '" + stored[i].value + "'"};
    }
    return std::nullopt;
}

void PrintSettings() {
    for (const SettingText& setting : SettingsAsText(Settings())) {
        std::printf("%s=%s\n", setting.key, setting.value.c_str());
    }
    // The overload with an error code does not throw; a query that fails gives false.
    std::error_code ignored;
    const bool exists = std::filesystem::exists(Settings().settings_path, ignored);
    std::printf("settings file: %s%s\n", Settings().settings_path.c_str(),
                exists ? "" : " (not there: every setting has its default)");
}

}  // namespace

int Configure(const CommandLine& line, const PluginApi& plugin) {
    const std::string module_path = plugin.FilePath();
    if (module_path.empty()) return Fail({kExitPluginUnusable, "cannot tell where the plug-in's settings file is"});
    // The dialog is for a line without changes only, so scripts that pass options never wait for a
    // window.
    if (!HasChanges(line)) {
        if (PlatformShowsDialogs()) {
            plugin.Configure(nullptr, 1);
        } else {
            std::printf("The configuration dialog is Windows-only; config's options change the settings here "
                        "(vellis --help).\n");
        }
    }
    // The settings file as the plug-in reads it: the module's path + ".ini".
    Settings().settings_path = module_path + ".ini";
    // Loading comes after the dialog call, so that the list printed below is read from the file
    // and not from values held before.
    LoadSettings();
    if (HasChanges(line)) {
        SettingsChanges changes;
        if (const auto trouble = ChangesOf(line, changes)) return Fail(*trouble);
        if (const auto trouble = StoreChanges(changes)) return Fail(*trouble);
    }
    PrintSettings();
    return kExitOk;
}

int ShowAbout(const PluginApi& plugin) {
    if (PlatformShowsDialogs()) {
        plugin.Configure(nullptr, 0);
        return kExitOk;
    }
    // Entry 1 is the same text that the plugin command lists as "1: ...".
    std::printf("%s\n", plugin.Info(1).c_str());
    return kExitOk;
}

}  // namespace vellis::cli
