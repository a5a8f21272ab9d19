// The `vellis` command line: every option, which commands take it, and the
// checks that need nothing but the command line.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace vellis::cli {

struct CommandLine {
    std::string command;                 // render, info, thumbnail, plugin, supports, config, about, help, version
    std::vector<std::string> arguments;  // the command's plain arguments
    std::optional<std::string> plugin_path;  // --plugin; else the vellis plug-in beside the program
    bool quiet = false;                      // -q

    // render
    std::optional<std::string> output_path;  // -o, "-" for standard output
    std::optional<std::string> format;       // -f
    std::optional<int> quality;              // --quality, 1 to 100
    std::optional<int> png_compression;      // --png-compression, zlib's level 0 to 9
    std::optional<std::string> out_dir;      // --out-dir: a batch, each picture in this folder
    bool recursive = false;                  // -r: a batch takes the files of folders
    std::optional<int> jobs;                 // -j: a batch's worker threads

    // render and info
    bool memory_input = false;  // --memory
    intptr_t offset = 0;        // --offset
    std::optional<std::string> kind, base;  // --as, --base

    // render and info: options of this run only; config: the values to store
    std::optional<std::string> width, height, scale, stylesheet, markdown_extensions;
    std::optional<std::string> max_picture_mb, max_seconds;  // the budgets

    // config
    std::optional<std::string> markdown_file_patterns, html_file_patterns;  // --markdown-ext, --html-ext
    std::optional<std::string> preview;                                     // --preview 1|0
    bool defaults = false;
};

// Fills `line` from argv; on a mistake returns false with `error` set.
bool ParseCommandLine(int argc, char** argv, CommandLine& line, std::string& error);

extern const char* const kUsage;

}  // namespace vellis::cli
