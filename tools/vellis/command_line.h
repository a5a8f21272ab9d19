// The `vellis` command line.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace vellis::cli {

struct CommandLine {
    std::string command;                 // render, info, plugin, supports, config, about, help
    std::vector<std::string> arguments;  // the command's plain arguments
    std::string plugin_path;             // --plugin, empty for the vellis plug-in beside the program
    std::string output_path;             // -o
    bool memory_input = false;           // --memory
    intptr_t offset = 0;                 // --offset
    // render and info: options of this run only; config: the values to store
    std::optional<std::string> width, height;
    // render and info
    std::optional<std::string> kind, base;  // --as, --base
    std::optional<std::string> max_picture_mb, max_seconds;
    // config
    std::optional<std::string> markdown_extensions, html_extensions;
    bool defaults = false;
};

// Fills `line` from argv; on a mistake returns false with `error` set.
bool ParseCommandLine(int argc, char** argv, CommandLine& line, std::string& error);

extern const char* const kUsage;

}  // namespace vellis::cli
