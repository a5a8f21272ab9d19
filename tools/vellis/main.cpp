// vellis: renders documents to image files through an image-input plug-in.
#include <cstdio>
#include <exception>

#include "tools/vellis/command_line.h"
#include "tools/vellis/commands.h"
#include "tools/vellis/exit_codes.h"
#include "tools/vellis/process_end.h"

namespace {

// Gives an exit code for failures that arrive as exceptions as well: one derived from
// std::exception is printed and becomes 8, while a mistake on the command line gives 2.
int Run(int argc, char** argv) {
    using namespace vellis::cli;
    try {
        CommandLine line;
        std::string error;
        if (!ParseCommandLine(argc, argv, line, error)) {
            std::fprintf(stderr, "vellis: %s (try vellis --help)\n", error.c_str());
            return kExitUsage;
        }
        return RunCommand(line);
    } catch (const std::exception& failure) {
        std::fprintf(stderr, "vellis: %s\n", failure.what());
        return kExitDocumentFailed;
    }
}

}  // namespace

// Run has returned by then, so its locals are already destroyed when EndProcess gets the code.
int main(int argc, char** argv) { vellis::cli::EndProcess(Run(argc, argv)); }
