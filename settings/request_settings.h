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
    std::string markdown_extensions;  // discount's extensions by name, comma-separated
    std::string stylesheet_path;      // a CSS file applied after the page's own styles, or empty
    double scale = 1;                 // the picture's size over the layout's
    int32_t max_picture_mb = kMaxPictureMbRange.default_value;  // the picture's pixel block, in MiB
    int32_t max_seconds = kMaxSecondsRange.default_value;       // from the request's start to its picture
    // Options of one request only:
    std::optional<DocumentKind> kind;   // `as`: the kind, whatever the name or the bytes say
    std::string base_folder;            // `base`: where relative references of memory input resolve
    std::optional<int32_t> top_height;  // `top_height`: only the page's top, this tall at most
};

// The record's values as a request takes them; a size outside its range is
// taken as its default.
RequestSettings RequestSettingsFrom(const PluginSettings& settings);

// Applies options, one "key=value" per line (LF or CR LF), on top of
// `settings`: the settings file's keys `initial_width`, `initial_height`,
// `markdown_extensions`, `stylesheet` (a path as the calling process opens
// it; empty for none), `scale`, `max_picture_mb` and `max_seconds`, and `as` (markdown or html), `base` (a
// folder) and `top_height` (a size). Blank lines are skipped. Fails on the
// first line it cannot take, naming it, and then changes nothing.
Status ApplyRequestOptions(std::string_view options, RequestSettings& settings);

}  // namespace vellis
