// Changes to the settings as a confirmed configuration dialog makes them, and
// to the keys only the file sets, for callers without the dialog (a
// command-line host).
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "base/failure.h"

namespace vellis {

struct SettingsChanges {
    // The two default buttons of the dialog: the default sizes (800 x 600) and
    // the default extension lists. They apply before the values below.
    bool default_sizes = false;
    bool default_lists = false;
    std::optional<int32_t> initial_width;
    std::optional<int32_t> initial_height;
    std::optional<std::string> markdown_extensions;
    std::optional<std::string> html_extensions;
    // Keys the dialog does not show, written only when named.
    std::optional<std::string> markdown_syntax_extensions;
    std::optional<std::string> stylesheet;
    std::optional<double> scale;
    std::optional<bool> preview;
    std::optional<int32_t> max_picture_mb;
    std::optional<int32_t> max_seconds;
};

// Stores the named values in the settings record, then writes the dialog's
// four settings to the settings file, as its OK does, and the other keys
// that are named. Settings that are not named keep their current values.
// Fails as SaveSettingKeys does; the record keeps the new values then.
Status ApplySettingsChanges(const SettingsChanges& changes);

}  // namespace vellis
