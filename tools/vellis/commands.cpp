#include "tools/vellis/commands.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <optional>

#include "base/text_helpers.h"
#include "platform/local_memory.h"
#include "platform/whole_file.h"
#include "tools/vellis/config_command.h"
#include "tools/vellis/image_files.h"
#include "tools/vellis/picture.h"
#include "tools/vellis/plugin_api.h"
#include "tools/vellis/progress_display.h"
#include "tools/vellis/result_codes.h"
#include "tools/vellis/standard_input.h"

namespace vellis::cli {
namespace {

int Fail(int code, const std::string& message) {
    std::fprintf(stderr, "vellis: %s\n", message.c_str());
    return code;
}

std::string PluginPath(const CommandLine& line) {
    return line.plugin_path.empty() ? host::ProgramFolder() + VELLIS_DEFAULT_PLUGIN : line.plugin_path;
}

// The input as the plug-in gets it: a file name and offset, or bytes in memory.
struct Input {
    std::string name;   // for messages
    std::string path;   // file input
    std::string bytes;  // memory input
    bool in_memory = false;
    intptr_t offset = 0;

    PictureSource Source() const {
        if (in_memory) return {bytes.data(), static_cast<intptr_t>(bytes.size()), 1};
        return {path.c_str(), offset, 0};
    }
};

// A failed step: its exit code and what the user reads.
struct Trouble {
    int exit_code;
    std::string message;
};

// The input as the command line names it. A file is handed to the plug-in
// unread (its own reading says why it cannot be read), unless --memory asks
// for the bytes; a file name the plug-in does not take is refused first, as
// viewers ask IsSupported before they ask for a picture.
std::optional<Trouble> ReadInput(const CommandLine& line, const PluginApi& plugin, Input& input) {
    if (line.arguments.size() != 1) {
        return Trouble{kExitUsage, line.command + " needs one INPUT (a file, or - for standard input)"};
    }
    input.name = line.arguments[0];
    if (input.name == "-") {
        input.in_memory = true;
        if (!ReadStandardInput(input.bytes)) return Trouble{kExitInputUnreadable, "cannot read standard input"};
        return std::nullopt;
    }
    if (!line.kind && !plugin.Supports(input.name)) {
        return Trouble{kExitUnsupportedInput, Describe({FailureReason::UnsupportedKind, input.name})};
    }
    input.path = input.name;
    input.offset = line.offset;
    if (!line.memory_input) return std::nullopt;

    Result<std::string> bytes = platform::ReadWholeFile(input.name.c_str(), SIZE_MAX);
    if (!bytes.ok()) return Trouble{ExitCodeFor(bytes.failure().reason), Describe(bytes.failure())};
    input.bytes = std::move(*bytes);
    input.bytes.erase(0, std::min(input.bytes.size(), line.offset > 0 ? static_cast<std::size_t>(line.offset) : 0));
    input.in_memory = true;
    return std::nullopt;
}

// The run options as the module takes them for the next request. Memory input
// resolves its references in the current folder unless --base names another.
std::string RequestOptions(const CommandLine& line, const Input& input) {
    std::string options;
    if (line.width) options += "initial_width=" + *line.width + "\n";
    if (line.height) options += "initial_height=" + *line.height + "\n";
    if (line.kind) options += "as=" + *line.kind + "\n";
    if (line.max_picture_mb) options += "max_picture_mb=" + *line.max_picture_mb + "\n";
    if (line.max_seconds) options += "max_seconds=" + *line.max_seconds + "\n";
    if (line.base) {
        options += "base=" + *line.base + "\n";
    } else if (input.in_memory) {
        std::error_code ignored;
        const std::string current = std::filesystem::current_path(ignored).string();
        if (!current.empty()) options += "base=" + current + "\n";
    }
    return options;
}

// Hands the run options over just before the request that they are for.
std::optional<Trouble> SetRequestOptions(const CommandLine& line, const Input& input, const PluginApi& plugin) {
    const std::string options = RequestOptions(line, input);
    if (options.empty()) return std::nullopt;
    const std::string refused = plugin.SetNextRequestOptions(options);
    if (refused.empty()) return std::nullopt;
    return Trouble{kExitUsage, refused};
}

// A picture call that did not succeed, in the module's words where it has them.
Trouble RequestTrouble(const PluginApi& plugin, int result, const std::string& doing) {
    const ReportedFailure failure = plugin.LastFailure();
    if (failure.reason != FailureReason::None) return {ExitCodeFor(failure.reason), failure.message};
    if (result == kResultAborted) return {kExitCancelled, doing + " was cancelled"};
    return {kExitDocumentFailed,
            doing + " failed: result " + std::to_string(result) + " (" + DescribeResult(result) + ")"};
}

std::string DefaultOutputPath(const std::string& input_name) {
    const std::string stem = input_name == "-" ? "stdin" : std::filesystem::path(input_name).stem().string();
    return stem + VELLIS_DEFAULT_IMAGE_EXTENSION;
}

// The two blocks that the plug-in handed over, freed by this host.
struct ReceivedPicture {
    platform::LocalBlock header;
    platform::LocalBlock pixels;
};

bool DecodeReceived(const ReceivedPicture& received, RgbPicture& picture, std::string& error) {
    const platform::LocalBlockLock header(received.header.get());
    const platform::LocalBlockLock pixels(received.pixels.get());
    if (!header.bytes() || !pixels.bytes()) {
        error = "the plug-in handed over unusable picture blocks";
        return false;
    }
    return DecodeDib(header.bytes(), platform::LocalMemorySize(received.header.get()), pixels.bytes(),
                     platform::LocalMemorySize(received.pixels.get()), picture, error);
}

int Fail(const Trouble& trouble) { return Fail(trouble.exit_code, trouble.message); }

int Render(const CommandLine& line, const PluginApi& plugin) {
    Input input;
    if (const auto trouble = ReadInput(line, plugin, input)) return Fail(*trouble);
    if (const auto trouble = SetRequestOptions(line, input, plugin)) return Fail(*trouble);

    LocalHandle header = nullptr, pixels = nullptr;
    int result;
    {
        ProgressDisplay progress;
        result = plugin.Picture(input.Source(), header, pixels, progress.callback(), progress.user_value());
    }
    if (result != kResultOk) return Fail(RequestTrouble(plugin, result, "rendering " + input.name));
    const ReceivedPicture received{platform::LocalBlock(header), platform::LocalBlock(pixels)};
    RgbPicture picture;
    std::string error;
    if (!DecodeReceived(received, picture, error)) return Fail(kExitDocumentFailed, error);

    const std::string output = line.output_path.empty() ? DefaultOutputPath(input.name) : line.output_path;
    const bool written = EndsWithIgnoringAsciiCase(output, ".bmp") ? WriteBmp(output, picture, error) : WritePng(output, picture, error);
    if (!written) return Fail(kExitOutputFailed, error);
    std::printf("%s: %d x %d pixels\n", output.c_str(), picture.width, picture.height);
    return kExitOk;
}

int Info(const CommandLine& line, const PluginApi& plugin) {
    Input input;
    if (const auto trouble = ReadInput(line, plugin, input)) return Fail(*trouble);
    if (const auto trouble = SetRequestOptions(line, input, plugin)) return Fail(*trouble);
    PictureInfo info{};
    const int result = plugin.PictureInfoOf(input.Source(), info);
    if (result != kResultOk) return Fail(RequestTrouble(plugin, result, "measuring " + input.name));
    std::printf("%s: %d x %d pixels, %d bits per pixel\n", input.name.c_str(), static_cast<int>(info.width),
                static_cast<int>(info.height), static_cast<int>(info.colorDepth));
    return kExitOk;
}

int ListInformation(const PluginApi& plugin) {
    for (int index = 0; index < 64; ++index) {
        const std::string text = plugin.Info(index);
        if (text.empty() && index > 1 && index % 2 == 0 && plugin.Info(index + 1).empty()) break;
        std::printf("%d: %s\n", index, text.c_str());
    }
    return kExitOk;
}

int Supports(const CommandLine& line, const PluginApi& plugin) {
    if (line.arguments.size() != 1) return Fail(kExitUsage, "supports needs one NAME");
    const bool supported = plugin.Supports(line.arguments[0]);
    std::printf("%s: %s\n", line.arguments[0].c_str(), supported ? "supported" : "not supported");
    return supported ? kExitOk : kExitNo;
}

}  // namespace

int RunCommand(const CommandLine& line) {
    if (line.command == "help") {
        std::fputs(kUsage, stdout);
        return kExitOk;
    }
    if (line.command != "render" && line.command != "info" && line.command != "plugin" &&
        line.command != "supports" && line.command != "config" && line.command != "about") {
        return Fail(kExitUsage, "unknown command '" + line.command + "' (try vellis --help)");
    }
    const PluginApi plugin(PluginPath(line));
    if (!plugin.problem().empty()) return Fail(kExitPluginUnusable, plugin.problem());
    if (line.command == "render") return Render(line, plugin);
    if (line.command == "info") return Info(line, plugin);
    if (line.command == "plugin") return ListInformation(plugin);
    if (line.command == "config") return Configure(line, plugin);
    if (line.command == "about") return ShowAbout(plugin);
    return Supports(line, plugin);
}

}  // namespace vellis::cli
