// The process-wide settings record and its INI file beside the module.
#pragma once

#include <cstdint>
#include <string>

#include "platform/module_path.h"

namespace vellis {

constexpr int kDefaultInitialWidth = 800;
constexpr int kDefaultInitialHeight = 600;
constexpr const char* kSettingsSection = "vellis";

// The budgets of one request: the largest picture (its pixel bytes) and the
// longest time it may take. A 32-bit host has far less room for a picture.
constexpr int32_t kDefaultMaxPictureMb = sizeof(void*) >= 8 ? 1024 : 512;
constexpr int32_t kDefaultMaxSeconds = 30;
// The values the settings file may give them; others read as the defaults.
constexpr int32_t kLargestMaxPictureMb = 1 << 20;
constexpr int32_t kLargestMaxSeconds = 24 * 60 * 60;

struct PluginSettings {
    int32_t initial_width = 0;
    int32_t initial_height = 0;
    int32_t max_picture_mb = kDefaultMaxPictureMb;
    int32_t max_seconds = kDefaultMaxSeconds;
    std::string markdown_extensions;
    std::string html_extensions;
    std::string settings_path;
};

// The one settings record of the process.
PluginSettings& Settings();

// Sets the settings path: the module's full path with ".ini" appended.
void BuildSettingsPath(platform::ModuleHandle module);

// Reads the settings from the settings file, defaults where missing.
void LoadSettings();

// Writes the four settings the dialog sets to the settings file (the budgets
// are only ever read); failures are not reported.
void SaveSettings();

}  // namespace vellis
