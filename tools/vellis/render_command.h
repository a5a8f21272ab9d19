// `vellis render` and `vellis info`.
#pragma once

#include <optional>
#include <string>

#include "tools/vellis/command_line.h"
#include "tools/vellis/plugin_api.h"

namespace vellis::cli {

// Renders one input (a file, or "-") to `output` (empty: the default path)
// with the command line's options, and prints what was written unless
// quiet. Returns the exit code.
int RenderOne(const CommandLine& line, const PluginApi& plugin, const std::string& input_name,
              const std::optional<std::string>& output);

int Render(const CommandLine& line, const PluginApi& plugin);
int Info(const CommandLine& line, const PluginApi& plugin);

}  // namespace vellis::cli
