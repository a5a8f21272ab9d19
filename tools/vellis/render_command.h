// `vellis render` and `vellis info`.
#pragma once

#include <optional>
#include <string>

#include "tools/vellis/command_line.h"
#include "tools/vellis/exit_codes.h"
#include "tools/vellis/plugin_api.h"

namespace vellis::cli {

struct PictureSize {
    int32_t width = 0, height = 0;
};

// What one picture may take of the machine: threads for its PNG file, and
// whether the progress display shows.
struct RenderShares {
    unsigned png_threads = 1;
    bool progress = true;
};

// Renders one input (a file, or "-") to `output` (empty: the default path)
// with the command line's options, printing nothing: the picture's size and
// the file written, or why not.
std::optional<Trouble> RenderInput(const CommandLine& line, const PluginApi& plugin, const std::string& input_name,
                                   const std::optional<std::string>& output, const RenderShares& shares,
                                   PictureSize& size, std::string& written_to);

// Renders one input (a file, or "-") to `output` (empty: the default path)
// with the command line's options, and prints what was written unless
// quiet. Returns the exit code.
int RenderOne(const CommandLine& line, const PluginApi& plugin, const std::string& input_name,
              const std::optional<std::string>& output);

int Render(const CommandLine& line, const PluginApi& plugin);
int Info(const CommandLine& line, const PluginApi& plugin);

}  // namespace vellis::cli
