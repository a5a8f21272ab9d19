#include "tools/vellis/config_command.h"

#include <cstdio>
#include <cstdlib>

#include "settings/plugin_settings.h"
#include "settings/settings_changes.h"
#include "tools/vellis/commands.h"

namespace vellis::cli {
namespace {

bool HasChanges(const CommandLine& line) {
    return line.width || line.height || line.markdown_extensions || line.html_extensions || line.defaults;
}

// The dialog's OK: sizes through atoi, lists as typed; --defaults is both
// default buttons, pressed before the named values are typed.
SettingsChanges ChangesOf(const CommandLine& line) {
    SettingsChanges changes;
    changes.default_sizes = changes.default_lists = line.defaults;
    if (line.width) changes.initial_width = std::atoi(line.width->c_str());
    if (line.height) changes.initial_height = std::atoi(line.height->c_str());
    changes.markdown_extensions = line.markdown_extensions;
    changes.html_extensions = line.html_extensions;
    return changes;
}

void PrintSettings() {
    const PluginSettings& settings = Settings();
    std::printf("initial_width=%d\ninitial_height=%d\nextension=%s\nhtml_extension=%s\nsettings file: %s\n",
                settings.initial_width, settings.initial_height, settings.markdown_extensions.c_str(),
                settings.html_extensions.c_str(), settings.settings_path.c_str());
}

}  // namespace

int Configure(const CommandLine& line, const PluginApi& plugin) {
    if (!line.arguments.empty()) {
        std::fprintf(stderr, "vellis: config takes options only (try vellis --help)\n");
        return kExitUsage;
    }
    const std::string module_path = plugin.FilePath();
    if (module_path.empty()) {
        std::fprintf(stderr, "vellis: cannot tell where the plug-in's settings file is\n");
        return kExitPluginUnusable;
    }
    if (!HasChanges(line) && PlatformShowsDialogs()) plugin.Configure(nullptr, 1);

    // The settings file as the plug-in reads it: the module's path + ".ini".
    Settings().settings_path = module_path + ".ini";
    LoadSettings();
    if (HasChanges(line)) ApplySettingsChanges(ChangesOf(line));
    PrintSettings();
    return kExitOk;
}

int ShowAbout(const PluginApi& plugin) {
    if (PlatformShowsDialogs()) {
        plugin.Configure(nullptr, 0);
        return kExitOk;
    }
    std::printf("%s\n", plugin.Info(1).c_str());
    return kExitOk;
}

}  // namespace vellis::cli
