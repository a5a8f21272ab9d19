// The process-wide settings record and its INI file beside the module.
#pragma once

#include <cstdint>
#include <string>

#include "platform/module_path.h"

namespace vellis {

constexpr int kDefaultInitialWidth = 800;
constexpr int kDefaultInitialHeight = 600;
constexpr const char* kSettingsSection = "vellis";

// The picture's size over the layout's: a factor in this range.
constexpr double kSmallestScale = 0.5;
constexpr double kLargestScale = 4;

struct PluginSettings {
    int32_t initial_width = 0;
    int32_t initial_height = 0;
    std::string markdown_extensions;  // `extension`: the file patterns of Markdown
    std::string html_extensions;
    std::string settings_path;
    // Keys that only the file sets (the dialog keeps its four fields); each
    // one's absence leaves pictures as they are without it.
    std::string markdown_syntax_extensions;  // `markdown_extensions`: discount's extensions by name
    std::string stylesheet;                  // `stylesheet`: a CSS file, as written
    double scale = 1;                        // `scale`: clamped to the range above
    bool preview = false;                    // `preview`: GetPreview answers with the first screen
};

// The one settings record of the process.
PluginSettings& Settings();

// Sets the settings path: the module's full path with ".ini" appended.
void BuildSettingsPath(platform::ModuleHandle module);

// Reads the settings from the settings file, defaults where missing.
void LoadSettings();

// A file name as the settings file gives it: an absolute path as it is, a
// relative one in the module's folder. Empty stays empty.
std::string ResolveBesideModule(const std::string& name);

// Writes the four settings to the settings file; failures are not reported.
void SaveSettings();

}  // namespace vellis
