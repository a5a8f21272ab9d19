/*
 * Turns argv into a CommandLine by looking each option up in the table kOptions. A row holds the
 * option's names, whether it takes a value, the commands it belongs to and a setter, which stores
 * the value in its field and checks it first where a range applies. ParseCommandLine goes through
 * the arguments once, left to right, and judges the command and the options' fit to it only
 * afterwards. The first problem found ends the parse with its message in `error`.
 */
#include "tools/vellis/command_line.h"

#include <algorithm>
#include <cstdint>
#include <utility>

#include "base/text_helpers.h"

namespace vellis::cli {

// Nothing derives this text from kOptions: a new option, range or command has to be entered both
// here and in the tables below.
const char* const kUsage =
    "usage: vellis [--plugin PATH] [-q] COMMAND [ARGUMENTS]\n"
    "\n"
    "Renders Markdown and HTML documents to pictures through an image-input\n"
    "plug-in (by default the vellis plug-in beside this program).\n"
    "\n"
    "commands:\n"
    "  render INPUT [-o OUTPUT] [-f FORMAT] [--quality N] [INPUT OPTIONS] [RUN OPTIONS]\n"
    "                     render INPUT (a file, or - for standard input) to a picture\n"
    "                     file: OUTPUT, - for standard output, or by default the\n"
    "                     input's name with .png in the current folder\n"
    "  render INPUT... --out-dir DIR [-r] [-j N] [-f FORMAT] [--quality N] [RUN OPTIONS]\n"
    "                     render many files, each to DIR/NAME.png after its own name;\n"
    "                     -r takes the files of folders, -j N sets the worker threads\n"
    "                     (default: one per core); failures are reported and the rest\n"
    "                     go on\n"
    "  info INPUT [INPUT OPTIONS] [RUN OPTIONS]\n"
    "                     print the size of the picture INPUT gives\n"
    "  thumbnail INPUT OUTPUT.png SIZE [INPUT OPTIONS] [RUN OPTIONS]\n"
    "                     write a freedesktop thumbnail of the page's top, SIZE\n"
    "                     pixels on its longer side (as file managers ask)\n"
    "  plugin             print the plug-in's information table\n"
    "  supports NAME      say whether the plug-in takes files named NAME (exit 1: no)\n"
    "  config [--width N] [--height N] [--scale F] [--stylesheet FILE]\n"
    "         [--markdown-extensions LIST] [--markdown-ext PATTERNS]\n"
    "         [--html-ext PATTERNS] [--preview 1|0] [--max-picture-mb N]\n"
    "         [--max-seconds N] [--defaults]\n"
    "                     store settings in the plug-in's settings file, which every\n"
    "                     viewer that loads the plug-in shares (--defaults: 800 x 600\n"
    "                     and the default patterns first); without options, open the\n"
    "                     configuration dialog (Windows); then print the settings\n"
    "  about              show the plug-in's About box (Windows) or its description\n"
    "  help, --help       print this text\n"
    "  --version          print the version and the picture formats\n"
    "\n"
    "picture formats: png, bmp, jpeg (.jpg, .jpeg), webp; by OUTPUT's extension,\n"
    "or -f FORMAT (png for standard output); -o and -f are also --output and\n"
    "--format. --quality N (1 to 100): jpeg quality (default 90), or lossy webp\n"
    "at N (webp is lossless without it). --png-compression N (0 to 9): zlib's\n"
    "level for png (default 1, the fastest; 9 the smallest).\n"
    "\n"
    "input options:\n"
    "  --memory             hand the file to the plug-in as memory input\n"
    "  --offset N           the document starts at byte N of the file\n"
    "  --as markdown|html   the kind of the input, whatever its name or bytes say\n"
    "  --base DIR           where relative references of standard input and memory\n"
    "                       input resolve (default: the current folder for standard\n"
    "                       input, the file's folder for --memory)\n"
    "\n"
    "run options (this run only; the settings file is not changed):\n"
    "  --width N, --height N        the size of the first layout pass, in pixels\n"
    "  --scale F                    pixels per CSS pixel\n"
    "  --stylesheet FILE            a style sheet applied after the page's own\n"
    "  --markdown-extensions LIST   Markdown extensions to switch on\n"
    "  --max-picture-mb N           the largest picture, in MiB of pixels (default\n"
    "                               1024 in 64-bit plug-ins, 512 in 32-bit ones)\n"
    "  --max-seconds N              the longest a picture may take (default 30)\n"
    "\n"
    "-q, --quiet: no summary line and no progress display.\n"
    "Exit codes: 0 done, 1 not supported (supports), 2 usage, 3 unusable plug-in,\n"
    "4 unreadable input, 5 not a Markdown or HTML document, 6 no HTML engine,\n"
    "7 page too large or out of memory, 8 document failed, 9 output or settings\n"
    "file not written, 10 timed out, 11 cancelled.\n";

namespace {

// Stores an option's value in the command line; false with `error` set when
// the value is not one the option takes.
using OptionSetter = bool (*)(const std::string& option, const std::string& value, CommandLine& line,
                              std::string& error);

// The field is a template argument, so every text option gets a plain function of its own that
// fits OptionSetter. The text is stored unchecked: "--width abc" passes the parser, and judging it
// is left to the code that uses the field.
template <std::optional<std::string> CommandLine::*Member>
bool SetText(const std::string&, const std::string& value, CommandLine& line, std::string&) {
    line.*Member = value;
    return true;
}

// Both strings are ignored; the parser has already turned away a flag with a value attached.
// Setting true again does no harm, so a flag may be repeated.
template <bool CommandLine::*Member>
bool SetFlag(const std::string&, const std::string&, CommandLine& line, std::string&) {
    line.*Member = true;
    return true;
}

// Has its own setter because the field is an intptr_t with 0 as its default, not an optional int.
// INTPTR_MAX as the upper bound keeps the cast below from losing bits, also where a pointer has 32
// bits.
bool SetOffset(const std::string& option, const std::string& value, CommandLine& line, std::string& error) {
    const std::optional<long long> offset = ParseWholeNumber(value, 0, INTPTR_MAX);
    if (!offset) {
        error = option + " needs a byte count of 0 or more, not '" + value + "'";
        return false;
    }
    line.offset = static_cast<intptr_t>(*offset);
    return true;
}

// A whole number from kLowest to kHighest.
template <std::optional<int> CommandLine::*Member, int kLowest, int kHighest>
bool SetWholeNumber(const std::string& option, const std::string& value, CommandLine& line, std::string& error) {
    // Parsed as long long against the option's own bounds, which are ints, so the narrowing
    // further down keeps the value.
    const std::optional<long long> number = ParseWholeNumber(value, kLowest, kHighest);
    if (!number) {
        error = option + " needs a whole number from " + std::to_string(kLowest) + " to " + std::to_string(kHighest) +
                ", not '" + value + "'";
        return false;
    }
    line.*Member = static_cast<int>(*number);
    return true;
}

// The commands that take an option; null for every command.
constexpr const char* kRender[] = {"render", nullptr};
// The closing null is what ends the loop in TakesOption; a list without it would be read past its
// end.
constexpr const char* kRequests[] = {"render", "info", "thumbnail", nullptr};
constexpr const char* kSettingsKeys[] = {"render", "info", "thumbnail", "config", nullptr};
constexpr const char* kConfig[] = {"config", nullptr};

// One row describes an option completely, so the parser has no code for single options. Rows are
// also compared by address, to tell whether an option was given before, so each option must have
// just one row, with both its spellings.
struct OptionRule {
    const char* name;
    const char* short_name;  // or null
    bool takes_value;
    OptionSetter set;
    const char* const* commands;
};

// Every option of every command. A value option may be given once.
const OptionRule kOptions[] = {
    {"--plugin", nullptr, true, SetText<&CommandLine::plugin_path>, nullptr},
    {"--quiet", "-q", false, SetFlag<&CommandLine::quiet>, nullptr},
    {"--output", "-o", true, SetText<&CommandLine::output_path>, kRender},
    {"--format", "-f", true, SetText<&CommandLine::format>, kRender},
    {"--quality", nullptr, true, SetWholeNumber<&CommandLine::quality, 1, 100>, kRender},
    {"--png-compression", nullptr, true, SetWholeNumber<&CommandLine::png_compression, 0, 9>, kRender},
    {"--out-dir", nullptr, true, SetText<&CommandLine::out_dir>, kRender},
    {"--recursive", "-r", false, SetFlag<&CommandLine::recursive>, kRender},
    {"--jobs", "-j", true, SetWholeNumber<&CommandLine::jobs, 1, 1024>, kRender},
    {"--memory", nullptr, false, SetFlag<&CommandLine::memory_input>, kRequests},
    {"--offset", nullptr, true, SetOffset, kRequests},
    {"--as", nullptr, true, SetText<&CommandLine::kind>, kRequests},
    {"--base", nullptr, true, SetText<&CommandLine::base>, kRequests},
    {"--width", nullptr, true, SetText<&CommandLine::width>, kSettingsKeys},
    {"--height", nullptr, true, SetText<&CommandLine::height>, kSettingsKeys},
    {"--scale", nullptr, true, SetText<&CommandLine::scale>, kSettingsKeys},
    {"--stylesheet", nullptr, true, SetText<&CommandLine::stylesheet>, kSettingsKeys},
    {"--markdown-extensions", nullptr, true, SetText<&CommandLine::markdown_extensions>, kSettingsKeys},
    {"--max-picture-mb", nullptr, true, SetText<&CommandLine::max_picture_mb>, kSettingsKeys},
    {"--max-seconds", nullptr, true, SetText<&CommandLine::max_seconds>, kSettingsKeys},
    {"--markdown-ext", nullptr, true, SetText<&CommandLine::markdown_file_patterns>, kConfig},
    {"--html-ext", nullptr, true, SetText<&CommandLine::html_file_patterns>, kConfig},
    {"--preview", nullptr, true, SetText<&CommandLine::preview>, kConfig},
    {"--defaults", nullptr, false, SetFlag<&CommandLine::defaults>, kConfig},
};

// Compares whole names: abbreviations such as "--qual" and joined short options such as "-qr" are
// not found. The pointer returned refers to the static table and stays valid.
const OptionRule* FindOption(const std::string& name) {
    for (const OptionRule& rule : kOptions) {
        if (name == rule.name || (rule.short_name && name == rule.short_name)) return &rule;
    }
    return nullptr;
}

// A null list means that every command takes the option, as with --plugin and --quiet; otherwise
// the command must be in the list.
bool TakesOption(const OptionRule& rule, const std::string& command) {
    if (rule.commands == nullptr) return true;
    for (const char* const* taker = rule.commands; *taker; ++taker) {
        if (command == *taker) return true;
    }
    return false;
}

// "help" and "version" are listed although ParseCommandLine also sets them from --help and
// --version, so that they work as plain words too.
bool IsKnownCommand(const std::string& command) {
    static const char* const kCommands[] = {"render", "info", "thumbnail", "plugin", "supports", "config", "about",
                                            "help", "version"};
    for (const char* known : kCommands) {
        if (command == known) return true;
    }
    return false;
}

}  // namespace

// Options may stand before or after the command and between its arguments, since their fit is
// checked at the end. Setters write to `line` as the parse goes on, so after a false return it may
// be partly filled and only `error` is of use.
bool ParseCommandLine(int argc, char** argv, CommandLine& line, std::string& error) {
    // Remembers the options until the command is known; the typed name lets a message say "-j"
    // when the user wrote "-j".
    std::vector<std::pair<const OptionRule*, std::string>> given;  // each rule with the name typed
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        // Help wins over a command named earlier and ends the parse, so later arguments are not
        // looked at and the options so far are not checked against a command. A mistake further
        // left is still reported first.
        if (arg == "--help" || arg == "-h") {
            line.command = "help";
            return true;
        }
        if (arg == "--version") {
            line.command = "version";
            return true;
        }
        // The size test makes a lone "-" (standard input or output) and an empty string plain
        // words, not options. The first plain word is the command, the rest are its arguments.
        if (arg.size() < 2 || arg[0] != '-') {
            if (line.command.empty()) {
                line.command = arg;
            } else {
                line.arguments.push_back(arg);
            }
            continue;
        }
        // --name=value as well as --name value.
        std::optional<std::string> attached;
        // The first equals sign splits, so "--base=a=b" gives the value "a=b", and "--base=" gives
        // an empty value that still counts as given. Short options are not split: "-f=png" is
        // looked up whole and is unknown.
        if (const std::size_t equals = arg.find('='); arg.rfind("--", 0) == 0 && equals != std::string::npos) {
            attached = arg.substr(equals + 1);
            arg.resize(equals);
        }
        const OptionRule* rule = FindOption(arg);
        if (rule == nullptr) {
            error = "unknown option " + arg;
            return false;
        }
        std::string value;
        if (rule->takes_value) {
            // Rules are compared, not names, so "-o a.png --output b.png" is refused as well.
            // Without this the later value would silently replace the earlier one.
            if (std::any_of(given.begin(), given.end(), [&](const auto& earlier) { return earlier.first == rule; })) {
                error = arg + " is given twice";
                return false;
            }
            if (attached) {
                value = *attached;
            } else if (i + 1 < argc) {
                // Takes the next argument whatever it looks like, which lets "-o -" name standard
                // output and "--offset -5" reach the setter, whose message tells the range. The
                // step of i keeps the value from being read again as a word.
                value = argv[++i];
            } else {
                error = arg + " needs a value";
                return false;
            }
        } else if (attached) {
            error = arg + " takes no value";
            return false;
        }
        // `arg` is the name as typed, without any "=value", so the setter's message shows the
        // user's own spelling.
        if (!rule->set(arg, value, line, error)) return false;
        given.emplace_back(rule, arg);
    }
    // Can be tested only after the loop, because options may come first, as in "-q render a.md".
    if (line.command.empty()) {
        error = "no command given";
        return false;
    }
    if (!IsKnownCommand(line.command)) {
        error = "unknown command '" + line.command + "'";
        return false;
    }
    // Follows the order typed, so the message names the first option that does not fit: "info a.md
    // -j 4 -r" complains about -j.
    for (const auto& [rule, typed] : given) {
        if (!TakesOption(*rule, line.command)) {
            error = typed + " does not apply to " + line.command;
            return false;
        }
    }
    return true;
}

}  // namespace vellis::cli
