// Changes to the four user settings as a confirmed configuration dialog makes
// them, for callers without the dialog (a command-line host).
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
};

// Stores the named values in the settings record, then writes all four
// settings to the settings file, as the dialog's OK does. Settings that are
// not named keep their current values. Fails as SaveSettings does; the record
// keeps the new values then.
Status ApplySettingsChanges(const SettingsChanges& changes);

}  // namespace vellis
