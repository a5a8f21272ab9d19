// The options that name a key of the plug-in's settings or of its per-request
// options, as the command hands them on: to the module for one run (render,
// info), or to the settings file (config).
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "tools/vellis/command_line.h"

namespace vellis::cli {

struct KeyedOption {
    const char* flag;  // "--width"
    const char* key;   // "initial_width"
    std::optional<std::string> CommandLine::*value;
    bool is_path;          // a file or folder name
    bool is_settings_key;  // a key of the settings file too, not of one request only
};

// An option as handed on: its flag, key and the value sent.
struct SentOption {
    const char* flag;
    const char* key;
    std::string value;
};

// Where the options go: to the module for one run, every option, paths made
// absolute in the current folder (the module resolves them in none of the
// user's); or to the settings file, its keys only, as typed (the file's
// relative paths are the module's folder's).
enum class OptionsFor { Run, SettingsFile };

// The options of the command line that the table names; empty with `error`
// set when a value cannot be sent (a line break in it).
std::optional<std::vector<SentOption>> KeyedOptionsOf(const CommandLine& line, OptionsFor use, std::string& error);

// "key=value" lines, as VellisSetNextRequestOptions takes them.
std::string OptionLines(const std::vector<SentOption>& options);

// A refusal of the options in the command line's words: "option
// initial_width=0: a size ..." becomes "--width 0: a size ...".
std::string ExplainRefusal(const std::string& refusal, const std::vector<SentOption>& options);

}  // namespace vellis::cli
