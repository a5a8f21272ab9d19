// The commands of `vellis`; each returns the program's exit code.
#pragma once

#include "tools/vellis/command_line.h"

namespace vellis::cli {

// One code per class of failure, so that scripts can tell them apart.
enum ExitCode : int {
    kExitOk = 0,
    kExitNo = 1,                 // `supports`: the plug-in does not take the name
    kExitUsage = 2,
    kExitPluginUnusable = 3,     // the module cannot be loaded or is no plug-in
    kExitInputUnreadable = 4,    // missing, unreadable, a folder
    kExitUnsupportedInput = 5,   // not a Markdown or HTML document
    kExitEngineUnavailable = 6,  // the HTML engine cannot be started
    kExitPageTooLarge = 7,       // the picture cannot be had: too large, out of memory
    kExitDocumentFailed = 8,     // the document could not be laid out or drawn
    kExitOutputFailed = 9,       // the image file cannot be written
    kExitTimedOut = 10,
    kExitCancelled = 11,
};

int RunCommand(const CommandLine& line);

}  // namespace vellis::cli
