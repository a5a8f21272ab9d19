// `vellis render A B C ... --out-dir DIR [-r] [-j N]`: many documents in one
// run, each its own picture request through the render command's steps, on
// N worker threads.
#pragma once

#include "tools/vellis/command_line.h"
#include "tools/vellis/plugin_api.h"

namespace vellis::cli {

// Whether the render command's options ask for a batch.
bool WantsBatch(const CommandLine& line);

// Renders every input into the output folder. Failures are reported per
// input while the rest go on; the exit code is that of the first input that
// failed (in the order given), 0 when none did.
int RenderBatch(const CommandLine& line, const PluginApi& plugin);

}  // namespace vellis::cli
