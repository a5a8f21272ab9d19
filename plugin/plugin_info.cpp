/*
 * Answers a host's questions about the plug-in's texts and about which file names it takes. Both
 * kinds of answer read the extension lists from Settings() at the time of the call, so the lists
 * shown and the lists matched against have one source.
 */
#include "plugin/plugin_info.h"

#include <string>

#include "base/plugin_info_table.h"
#include "platform/text.h"
#include "base/text_helpers.h"
#include "settings/document_kind.h"
#include "settings/plugin_settings.h"

namespace vellis {
namespace {

// Checks no range itself: an index other than 2 and 4 goes straight into the table, so callers
// compare it with kPluginInfoCount first.
const char* PluginInfoText(int index) {
    switch (index) {
        case 2: return Settings().markdown_extensions.c_str();
        case 4: return Settings().html_extensions.c_str();
        default: return kPluginInfoTable[index];
    }
}

// Narrow and wide names alike.
template <typename Character>
int Supports(const Character* file_name) {
    if (file_name == nullptr) return 0;
    const PluginSettings& settings = Settings();
    return MatchesExtensionList(file_name, settings.markdown_extensions.c_str()) ||
                   MatchesExtensionList(file_name, settings.html_extensions.c_str())
               ? 1
               : 0;
}

}  // namespace

int CopyPluginInfo(int index, char* buffer, int buffer_length) {
    // The cast turns a negative index into a huge unsigned one (-1 becomes 4294967295), so one
    // comparison refuses both ends.
    if (static_cast<unsigned>(index) >= kPluginInfoCount) return 0;
    return CopyTerminated(PluginInfoText(index), buffer, buffer_length);
}

int CopyPluginInfoWide(int index, char16_t* buffer, int buffer_length) {
    if (static_cast<unsigned>(index) >= kPluginInfoCount) return 0;
    return CopyTerminated(platform::WideFromNarrow(PluginInfoText(index)), buffer, buffer_length);
}

int SupportsWideFileName(const char16_t* file_name) { return Supports(file_name); }

int SupportsFileName(const char* file_name) { return Supports(file_name); }

}  // namespace vellis
