/*
 * Applies a set of optional changes to the process record, defaults first and named values over
 * them, while collecting the keys to write, and then saves those keys.
 */
#include "settings/settings_changes.h"

#include <string>
#include <vector>

#include "base/plugin_info_table.h"
#include "settings/plugin_settings.h"

namespace vellis {

Status ApplySettingsChanges(const SettingsChanges& changes) {
    PluginSettings& settings = Settings();
    if (changes.default_sizes) {
        settings.initial_width = kDefaultInitialWidth;
        settings.initial_height = kDefaultInitialHeight;
    }
    if (changes.default_lists) {
        settings.markdown_extensions = kDefaultMarkdownExtensions;
        settings.html_extensions = kDefaultHtmlExtensions;
    }
    // After the defaults, so asking for default sizes with an initial_width of 700 gives 700 x
    // 600.
    if (changes.initial_width) settings.initial_width = *changes.initial_width;
    if (changes.initial_height) settings.initial_height = *changes.initial_height;
    if (changes.markdown_extensions) settings.markdown_extensions = *changes.markdown_extensions;
    if (changes.html_extensions) settings.html_extensions = *changes.html_extensions;

    // The dialog's four always; the others when named.
    std::vector<std::string> saved = DialogSettingKeys();
    // Generic over the field's type; an unnamed change leaves both the field and its key in the
    // file alone. The key must be one that SettingsAsText lists, or the value would not be
    // written.
    const auto store = [&saved](const auto& change, auto& field, const char* key) {
        if (!change) return;
        field = *change;
        saved.push_back(key);
    };
    store(changes.markdown_syntax_extensions, settings.markdown_syntax_extensions, "markdown_extensions");
    store(changes.stylesheet, settings.stylesheet, "stylesheet");
    store(changes.scale, settings.scale, "scale");
    store(changes.preview, settings.preview, "preview");
    store(changes.max_picture_mb, settings.max_picture_mb, "max_picture_mb");
    store(changes.max_seconds, settings.max_seconds, "max_seconds");
    return SaveSettingKeys(saved);
}

}  // namespace vellis
