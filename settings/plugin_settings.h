// The process-wide settings record and its INI file beside the module.
#pragma once

#include <cstdint>
#include <string>

#include "platform/module_path.h"

namespace vellis {

constexpr int kDefaultInitialWidth = 800;
constexpr int kDefaultInitialHeight = 600;
constexpr const char* kSettingsSection = "vellis";

struct PluginSettings {
    int32_t initial_width = 0;
    int32_t initial_height = 0;
    std::string markdown_extensions;
    std::string html_extensions;
    std::string settings_path;
};

// The one settings record of the process.
PluginSettings& Settings();

// Sets the settings path: the module's full path with ".ini" appended.
void BuildSettingsPath(platform::ModuleHandle module);

// Reads the four settings from the settings file, defaults where missing.
void LoadSettings();

// Writes the four settings to the settings file; failures are not reported.
void SaveSettings();

}  // namespace vellis
