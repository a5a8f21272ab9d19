#include "settings/plugin_settings.h"

#include <cstdio>
#include <vector>

#include "platform/profile.h"
#include "plugin/plugin_info_table.h"

namespace vellis {
namespace {

constexpr uint32_t kInitialBufferSize = 1024;

// Reads a text key into buffer, doubling it until the value is known to fit.
std::string ReadWholeString(const char* key, const char* default_value, std::vector<char>& buffer) {
    for (;;) {
        const uint32_t size = static_cast<uint32_t>(buffer.size());
        const uint32_t count = platform::ProfileReadString(kSettingsSection, key, default_value,
                                                           buffer.data(), size,
                                                           Settings().settings_path.c_str());
        buffer.resize(buffer.size() * 2, '\0');
        if (count != size - 1) break;
    }
    return std::string(buffer.data());
}

}  // namespace

PluginSettings& Settings() {
    static PluginSettings settings;
    return settings;
}

void BuildSettingsPath(platform::ModuleHandle module) {
    std::vector<char> buffer(kInitialBufferSize, '\0');
    const uint32_t count = platform::ModuleFileName(module, buffer.data(), kInitialBufferSize);
    if (count + 1 > kInitialBufferSize) buffer.resize(count + 1, '\0');
    Settings().settings_path = std::string(buffer.data()) + ".ini";
}

void LoadSettings() {
    PluginSettings& settings = Settings();
    const char* file = settings.settings_path.c_str();
    settings.initial_width =
        platform::ProfileReadInt(kSettingsSection, "initial_width", kDefaultInitialWidth, file);
    settings.initial_height =
        platform::ProfileReadInt(kSettingsSection, "initial_height", kDefaultInitialHeight, file);

    std::vector<char> buffer(kInitialBufferSize, '\0');
    settings.markdown_extensions = ReadWholeString("extension", kDefaultMarkdownExtensions, buffer);
    settings.html_extensions = ReadWholeString("html_extension", kDefaultHtmlExtensions, buffer);
}

void SaveSettings() {
    const PluginSettings& settings = Settings();
    const char* file = settings.settings_path.c_str();
    char number[16];
    std::snprintf(number, sizeof number, "%d", settings.initial_width);
    platform::ProfileWriteString(kSettingsSection, "initial_width", number, file);
    std::snprintf(number, sizeof number, "%d", settings.initial_height);
    platform::ProfileWriteString(kSettingsSection, "initial_height", number, file);
    platform::ProfileWriteString(kSettingsSection, "extension", settings.markdown_extensions.c_str(), file);
    platform::ProfileWriteString(kSettingsSection, "html_extension", settings.html_extensions.c_str(), file);
}

}  // namespace vellis
