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
    bool is_path;       // made absolute: the module resolves it in no folder of the user's
    bool is_settings_key;  // a key of the settings file too, not of one request only
};

// An option as handed on: its flag, key and the value sent.
struct SentOption {
    const char* flag;
    const char* key;
    std::string value;
};

// The options of the command line that the table names, settings keys only
// or all of them; empty with `error` set when a value cannot be sent (a line
// break in it).
std::optional<std::vector<SentOption>> KeyedOptionsOf(const CommandLine& line, bool settings_keys_only,
                                                       std::string& error);

// "key=value" lines, as VellisSetNextRequestOptions takes them.
std::string OptionLines(const std::vector<SentOption>& options);

// A refusal of the options in the command line's words: "option
// initial_width=0: a size ..." becomes "--width 0: a size ...".
std::string ExplainRefusal(const std::string& refusal, const std::vector<SentOption>& options);

}  // namespace vellis::cli
