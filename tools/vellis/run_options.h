// The run options of the command line as the module takes them for the next
// request on the calling thread.
#pragma once

#include <optional>
#include <string>

#include "tools/vellis/command_line.h"
#include "tools/vellis/plugin_api.h"
#include "tools/vellis/result_codes.h"

namespace vellis::cli {

// Memory input resolves its references in the current folder unless --base
// names another.
std::string RequestOptions(const CommandLine& line, bool memory_input);

// Hands the run options over just before the request that they are for;
// the module's refusal, if it refuses them.
std::optional<Trouble> SetRequestOptions(const CommandLine& line, bool memory_input, const PluginApi& plugin);

}  // namespace vellis::cli
