// The exit codes of `vellis`: one per class of failure, so that scripts can
// tell them apart, and the failure that a command step reports.
#pragma once

#include <string>

namespace vellis::cli {

enum ExitCode : int {
    kExitOk = 0,
    kExitNo = 1,                 // `supports`: the plug-in does not take the name
    kExitUsage = 2,              // the command line is wrong
    kExitPluginUnusable = 3,     // the module cannot be loaded or is no plug-in
    kExitInputUnreadable = 4,    // missing, unreadable, a folder
    kExitUnsupportedInput = 5,   // not a Markdown or HTML document
    kExitEngineUnavailable = 6,  // the HTML engine cannot be started
    kExitPageTooLarge = 7,       // the picture cannot be had: too large, out of memory
    kExitDocumentFailed = 8,     // the document could not be laid out or drawn
    kExitOutputFailed = 9,       // the picture or the settings file cannot be written
    kExitTimedOut = 10,
    kExitCancelled = 11,
};

// A failed step: its exit code and what the user reads.
struct Trouble {
    int exit_code;
    std::string message;
};

// Prints "vellis: MESSAGE" on standard error; returns the exit code.
int Fail(const Trouble& trouble);

}  // namespace vellis::cli
