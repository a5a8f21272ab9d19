// Where the picture of one input goes, and in which format.
#pragma once

#include <optional>
#include <string>

#include "tools/vellis/command_line.h"
#include "tools/vellis/exit_codes.h"
#include "tools/vellis/image_formats.h"
#include "tools/vellis/input.h"

namespace vellis::cli {

struct OutputTarget {
    std::string path;  // "-" for standard output
    ImageSettings settings;
};

// The target of `output` (-o, or empty for the default: the input's name with
// the format's extension, in the current folder) for the input: the format
// by -f, else by the extension (PNG for standard output), with --quality
// where the format takes one. Refused, before anything is rendered: the input
// file itself, a format that is unknown or that this build does not write,
// and a folder that is not there.
std::optional<Trouble> ChooseOutput(const std::optional<std::string>& output, const CommandLine& line,
                                    const Input& input, OutputTarget& target);

}  // namespace vellis::cli
