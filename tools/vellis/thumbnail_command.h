// `vellis thumbnail INPUT OUTPUT.png SIZE`: a freedesktop thumbnail of a
// document, as file managers ask thumbnailers for one.
#pragma once

#include "tools/vellis/command_line.h"
#include "tools/vellis/plugin_api.h"

namespace vellis::cli {

// Renders only the page's top (as much as a square thumbnail shows: as many
// rows as the layout is wide), scales it to SIZE pixels on its longer side
// and writes a PNG with the input's Thumb::URI and Thumb::MTime.
int Thumbnail(const CommandLine& line, const PluginApi& plugin);

}  // namespace vellis::cli
