#include "settings/plugin_settings.h"

#include <cstdio>
#include <vector>

#include "platform/profile.h"
#include "base/plugin_info_table.h"

namespace vellis {
namespace {

constexpr uint32_t kInitialBufferSize = 1024;
// Beyond the longest path any platform gives a module (32,767 on Windows).
constexpr uint32_t kLongestModulePath = 1u << 16;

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

// A whole number from 1 to `largest`, or the default.
int32_t ReadLimit(const char* key, int32_t default_value, int32_t largest, const char* file) {
    const int32_t value = platform::ProfileReadInt(kSettingsSection, key, default_value, file);
    return value >= 1 && value <= largest ? value : default_value;
}

}  // namespace

PluginSettings& Settings() {
    static PluginSettings settings;
    return settings;
}

void BuildSettingsPath(platform::ModuleHandle module) {
    // A path that does not fit comes back cut, with the buffer's size as its
    // count: ask again with twice the room until it fits.
    std::vector<char> buffer(kInitialBufferSize, '\0');
    for (;;) {
        const uint32_t size = static_cast<uint32_t>(buffer.size());
        const uint32_t count = platform::ModuleFileName(module, buffer.data(), size);
        if (count < size || size >= kLongestModulePath) break;
        buffer.assign(std::size_t{size} * 2, '\0');
    }
    buffer.back() = '\0';
    Settings().settings_path = std::string(buffer.data()) + ".ini";
}

void LoadSettings() {
    PluginSettings& settings = Settings();
    const char* file = settings.settings_path.c_str();
    settings.initial_width =
        platform::ProfileReadInt(kSettingsSection, "initial_width", kDefaultInitialWidth, file);
    settings.initial_height =
        platform::ProfileReadInt(kSettingsSection, "initial_height", kDefaultInitialHeight, file);
    settings.max_picture_mb = ReadLimit("max_picture_mb", kDefaultMaxPictureMb, kLargestMaxPictureMb, file);
    settings.max_seconds = ReadLimit("max_seconds", kDefaultMaxSeconds, kLargestMaxSeconds, file);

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
