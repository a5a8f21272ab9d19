// The process-wide settings record and its INI file beside the module.
#pragma once

#include <cstdint>
#include <string>

#include "base/failure.h"
#include "platform/module_path.h"
#include "settings/setting_ranges.h"

namespace vellis {

constexpr int kDefaultInitialWidth = kInitialWidthRange.default_value;
constexpr int kDefaultInitialHeight = kInitialHeightRange.default_value;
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

// Reads the four settings from the settings file: defaults where missing, and
// where a size is outside its range.
void LoadSettings();

// Writes the four settings to the settings file. Fails as FileUnwritable, with
// the system's reason, at the first write that does not succeed.
Status SaveSettings();

}  // namespace vellis
