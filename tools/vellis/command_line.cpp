#include "tools/vellis/command_line.h"

#include <cerrno>
#include <cstdlib>

namespace vellis::cli {

const char* const kUsage =
    "usage: vellis [--plugin PATH] COMMAND [ARGUMENTS]\n"
    "\n"
    "Renders Markdown and HTML documents to pictures through an image-input\n"
    "plug-in (by default the vellis plug-in beside this program).\n"
    "\n"
    "commands:\n"
    "  render INPUT [-o OUT.png|OUT.bmp] [--memory] [--offset N] [RUN OPTIONS]\n"
    "                     render INPUT (a file, or - for standard input) to an image\n"
    "                     file; --memory hands the file to the plug-in as memory\n"
    "                     input, --offset starts reading a file at byte N\n"
    "  info INPUT [--memory] [--offset N] [RUN OPTIONS]\n"
    "                     print the size of the picture INPUT gives\n"
    "  plugin             print the plug-in's information table\n"
    "  supports NAME      say whether the plug-in takes files named NAME\n"
    "  config [--width N] [--height N] [--markdown-ext LIST] [--html-ext LIST] [--defaults]\n"
    "                     change the plug-in's settings as its configuration dialog\n"
    "                     does (--defaults: 800 x 600 and the default lists first);\n"
    "                     without options, open the dialog (Windows); then print\n"
    "                     the settings and the settings file's path\n"
    "  about              show the plug-in's About box (Windows) or its description\n"
    "  help               print this text\n"
    "\n"
    "run options (this run only; the settings file is not changed):\n"
    "  --width N, --height N   the size of the first layout pass, in pixels\n"
    "  --as markdown|html      the kind of the input, whatever its name or bytes say\n"
    "  --base DIR              where relative references of standard input and\n"
    "                          memory input resolve (default: the current folder)\n"
    "  --max-picture-mb N      the largest picture, in MiB of pixels (default 1024\n"
    "                          for 64-bit plug-ins, 512 for 32-bit ones)\n"
    "  --max-seconds N         the longest a picture may take (default 30)\n";

namespace {

bool TakeValue(int argc, char** argv, int& i, std::string& value, std::string& error) {
    if (i + 1 >= argc) {
        error = std::string(argv[i]) + " needs a value";
        return false;
    }
    value = argv[++i];
    return true;
}

}  // namespace

bool ParseCommandLine(int argc, char** argv, CommandLine& line, std::string& error) {
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        std::string value;
        if (arg == "--help" || arg == "-h") {
            line.command = "help";
            return true;
        } else if (arg == "--plugin") {
            if (!TakeValue(argc, argv, i, line.plugin_path, error)) return false;
        } else if (arg == "-o" || arg == "--output") {
            if (!TakeValue(argc, argv, i, line.output_path, error)) return false;
        } else if (arg == "--memory") {
            line.memory_input = true;
        } else if (arg == "--offset") {
            if (!TakeValue(argc, argv, i, value, error)) return false;
            char* end = nullptr;
            errno = 0;
            const long long offset = std::strtoll(value.c_str(), &end, 10);
            if (value.empty() || *end != '\0' || errno != 0 || offset < INTPTR_MIN || offset > INTPTR_MAX) {
                error = "--offset needs a whole number, not '" + value + "'";
                return false;
            }
            line.offset = static_cast<intptr_t>(offset);
        } else if (arg == "--width" || arg == "--height" || arg == "--markdown-ext" || arg == "--html-ext") {
            if (!TakeValue(argc, argv, i, value, error)) return false;
            auto& slot = arg == "--width"          ? line.width
                         : arg == "--height"       ? line.height
                         : arg == "--markdown-ext" ? line.markdown_extensions
                                                   : line.html_extensions;
            slot = value;
        } else if (arg == "--as" || arg == "--base") {
            if (!TakeValue(argc, argv, i, value, error)) return false;
            (arg == "--as" ? line.kind : line.base) = value;
        } else if (arg == "--max-picture-mb" || arg == "--max-seconds") {
            if (!TakeValue(argc, argv, i, value, error)) return false;
            (arg == "--max-seconds" ? line.max_seconds : line.max_picture_mb) = value;
        } else if (arg == "--defaults") {
            line.defaults = true;
        } else if (arg.size() > 1 && arg[0] == '-' ) {
            error = "unknown option " + arg;
            return false;
        } else if (line.command.empty()) {
            line.command = arg;
        } else {
            line.arguments.push_back(arg);
        }
    }
    if (line.command.empty()) {
        error = "no command given";
        return false;
    }
    return true;
}

}  // namespace vellis::cli
