// The input of render and info as the plug-in gets it: a file name and
// offset, or bytes in memory.
#pragma once

#include <optional>
#include <string>

#include "base/host_interface.h"
#include "tools/vellis/command_line.h"
#include "tools/vellis/exit_codes.h"
#include "tools/vellis/plugin_api.h"

namespace vellis::cli {

struct Input {
    std::string name;         // as typed, for messages; "-" for standard input
    std::string path;         // file input
    std::string bytes;        // memory input
    std::string base_folder;  // memory input: where its references resolve unless --base says
    bool in_memory = false;
    intptr_t offset = 0;

    PictureSource Source() const {
        if (in_memory) return {bytes.data(), static_cast<intptr_t>(bytes.size()), 1};
        return {path.c_str(), offset, 0};
    }
};

// The input that `name` names, with the command line's --memory and
// --offset. A file must be there and readable, and of a name the plug-in
// takes (IsSupported, as viewers ask before they ask for a picture) unless
// --as names its kind; --memory reads it here, standard input ("-") always.
std::optional<Trouble> OpenInput(const std::string& name, const CommandLine& line, const PluginApi& plugin,
                                 Input& input);

}  // namespace vellis::cli
