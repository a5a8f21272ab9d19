// What one picture request renders with: the settings record as it stands
// when the request starts, and on top of it the options a host set for the
// calling thread's next request. Options never change the record or its file.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "base/failure.h"
#include "settings/document_kind.h"
#include "settings/plugin_settings.h"

namespace vellis {

struct RequestSettings {
    int32_t initial_width = 0;
    int32_t initial_height = 0;
    int32_t max_picture_mb = kDefaultMaxPictureMb;  // the picture's pixel bytes, in MiB
    int32_t max_seconds = kDefaultMaxSeconds;       // from the request's start to its picture
    // Options of one request only:
    std::optional<DocumentKind> kind;  // `as`: the kind, whatever the name or the bytes say
    std::string base_folder;           // `base`: where relative references of memory input resolve
};

// Sizes an option may set: a page must be at least one pixel, and no larger
// than a picture can ever be laid out.
constexpr int32_t kLargestOptionSize = 100000;

// The record's values as a request takes them.
RequestSettings RequestSettingsFrom(const PluginSettings& settings);

// Applies options, one "key=value" per line (LF or CR LF), on top of
// `settings`: the settings file's keys `initial_width`, `initial_height`,
// `max_picture_mb` and `max_seconds`, and `as` (markdown or html) and `base` (a folder). Blank lines are
// skipped. Fails on the first line it cannot take, naming it, and then
// changes nothing.
Status ApplyRequestOptions(std::string_view options, RequestSettings& settings);

}  // namespace vellis
