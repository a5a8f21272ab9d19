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
    if (changes.initial_width) settings.initial_width = *changes.initial_width;
    if (changes.initial_height) settings.initial_height = *changes.initial_height;
    if (changes.markdown_extensions) settings.markdown_extensions = *changes.markdown_extensions;
    if (changes.html_extensions) settings.html_extensions = *changes.html_extensions;

    std::vector<std::string> saved = {"initial_width", "initial_height", "extension", "html_extension"};
    if (changes.markdown_syntax_extensions) {
        settings.markdown_syntax_extensions = *changes.markdown_syntax_extensions;
        saved.push_back("markdown_extensions");
    }
    if (changes.stylesheet) {
        settings.stylesheet = *changes.stylesheet;
        saved.push_back("stylesheet");
    }
    if (changes.scale) {
        settings.scale = *changes.scale;
        saved.push_back("scale");
    }
    if (changes.preview) {
        settings.preview = *changes.preview;
        saved.push_back("preview");
    }
    return SaveSettingKeys(saved);
}

}  // namespace vellis
