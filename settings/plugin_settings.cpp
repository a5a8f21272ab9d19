/*
 * Keeps one settings record for the process and moves it between memory and an INI file. The
 * file's path has to be in the record first, normally through BuildSettingsPath, because loading
 * and saving both take it from there. LoadSettings then fills the record, with defaults for
 * numbers outside their ranges, and callers read or change it through Settings(). Saving goes the
 * other way: SettingsAsText turns the record into key and text pairs, and SaveSettingKeys writes
 * the pairs whose keys were asked for.
 */
#include "settings/plugin_settings.h"

#include <algorithm>
#include <string>
#include <vector>

#include "platform/profile.h"
#include "base/plugin_info_table.h"
#include "base/text_helpers.h"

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
        // A count of size - 1 means the value filled the buffer and may be cut, so it is read
        // again: 1023 characters in 1024 bytes lead to a second read with 2048.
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
    // A path that does not fit comes back cut, with the buffer's size as its
    // count: ask again with twice the room until it fits.
    std::vector<char> buffer(kInitialBufferSize, '\0');
    for (;;) {
        const uint32_t size = static_cast<uint32_t>(buffer.size());
        const uint32_t count = platform::ModuleFileName(module, buffer.data(), size);
        if (count < size || size >= kLongestModulePath) break;
        buffer.assign(std::size_t{size} * 2, '\0');
    }
    // At the size limit the loop ends even with a cut path, which may lack its terminator; the
    // string built next needs one.
    buffer.back() = '\0';
    Settings().settings_path = std::string(buffer.data()) + ".ini";
}

void LoadSettings() {
    PluginSettings& settings = Settings();
    const char* file = settings.settings_path.c_str();
    settings.initial_width = WithinRangeOrDefault(
        platform::ProfileReadInt(kSettingsSection, "initial_width", kDefaultInitialWidth, file), kInitialWidthRange);
    settings.initial_height = WithinRangeOrDefault(
        platform::ProfileReadInt(kSettingsSection, "initial_height", kDefaultInitialHeight, file), kInitialHeightRange);
    settings.max_picture_mb = WithinRangeOrDefault(
        platform::ProfileReadInt(kSettingsSection, "max_picture_mb", kMaxPictureMbRange.default_value, file),
        kMaxPictureMbRange);
    settings.max_seconds = WithinRangeOrDefault(
        platform::ProfileReadInt(kSettingsSection, "max_seconds", kMaxSecondsRange.default_value, file),
        kMaxSecondsRange);

    std::vector<char> buffer(kInitialBufferSize, '\0');
    settings.markdown_extensions = ReadWholeString("extension", kDefaultMarkdownExtensions, buffer);
    settings.html_extensions = ReadWholeString("html_extension", kDefaultHtmlExtensions, buffer);

    // Key and field names cross here: the key `extension` filled markdown_extensions above, while
    // the key `markdown_extensions` goes to markdown_syntax_extensions.
    settings.markdown_syntax_extensions = ReadWholeString("markdown_extensions", "", buffer);
    settings.stylesheet = std::string(Trimmed(ReadWholeString("stylesheet", "", buffer)));
    const std::optional<double> scale = ParseDecimal(ReadWholeString("scale", "", buffer));
    // Text that is no number and a number outside 0.5 to 4 both end as 1, so a scale of 9 is read
    // as 1.
    settings.scale = scale ? WithinRangeOrDefault(*scale, kScaleRange) : kScaleRange.default_value;
    // Only the value 1 switches it on; 2 counts as off.
    settings.preview = platform::ProfileReadInt(kSettingsSection, "preview", 0, file) == 1;
}

std::string ResolveBesideModule(const std::string& name) {
    if (name.empty()) return name;
    // A leading slash, backslash or drive such as `C:` keeps the name as it is. With the settings
    // file at /opt/v/plug.so.ini, `page.css` becomes /opt/v/page.css.
    const bool absolute = name[0] == '/' || name[0] == '\\' || (name.size() > 1 && name[1] == ':');
    if (absolute) return name;
    const std::string& module_file = Settings().settings_path;
    const std::size_t folder_end = module_file.find_last_of("/\\");
    if (folder_end == std::string::npos) return name;
    return module_file.substr(0, folder_end + 1) + name;
}

// The keys must be spelled as LoadSettings reads them, or a saved value would not be found again.
std::vector<SettingText> SettingsAsText(const PluginSettings& settings) {
    return {
        {"initial_width", std::to_string(settings.initial_width)},
        {"initial_height", std::to_string(settings.initial_height)},
        {"extension", settings.markdown_extensions},
        {"html_extension", settings.html_extensions},
        {"markdown_extensions", settings.markdown_syntax_extensions},
        {"stylesheet", settings.stylesheet},
        {"scale", DecimalText(settings.scale, 4)},
        {"preview", settings.preview ? "1" : "0"},
        {"max_picture_mb", std::to_string(settings.max_picture_mb)},
        {"max_seconds", std::to_string(settings.max_seconds)},
    };
}

Status SaveSettingKeys(const std::vector<std::string>& keys) {
    const PluginSettings& settings = Settings();
    for (const SettingText& setting : SettingsAsText(settings)) {
        // SettingsAsText decides the order of writing, a key listed twice is written once, and a
        // key it lacks is passed over without an error.
        if (std::find(keys.begin(), keys.end(), setting.key) == keys.end()) continue;
        const Status written = platform::ProfileWriteString(kSettingsSection, setting.key, setting.value.c_str(),
                                                            settings.settings_path.c_str());
        // Keys written before the failing one stay written.
        if (!written.ok()) return written;
    }
    return {};
}

std::vector<std::string> DialogSettingKeys() { return {"initial_width", "initial_height", "extension", "html_extension"}; }

Status SaveSettings() { return SaveSettingKeys(DialogSettingKeys()); }

}  // namespace vellis
