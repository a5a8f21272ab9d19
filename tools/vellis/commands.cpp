#include "tools/vellis/commands.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <optional>

#include "platform/whole_file.h"
#include "tools/vellis/batch_render.h"
#include "tools/vellis/config_command.h"
#include "tools/vellis/picture_output.h"
#include "tools/vellis/plugin_api.h"
#include "tools/vellis/progress_display.h"
#include "tools/vellis/result_codes.h"
#include "tools/vellis/run_options.h"
#include "tools/vellis/standard_input.h"
#include "tools/vellis/workers.h"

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

std::string DefaultOutputPath(const std::string& input_name) {
    const std::string stem = input_name == "-" ? "stdin" : std::filesystem::path(input_name).stem().string();
    return stem + VELLIS_DEFAULT_IMAGE_EXTENSION;
}

int Fail(const Trouble& trouble) { return Fail(trouble.exit_code, trouble.message); }

// One picture: its PNG compressed on as many threads as the machine has.
PngOptions OneShotPngOptions(const CommandLine& line) {
    return {line.png_compression, ProcessorCount()};
}

int Render(const CommandLine& line, const PluginApi& plugin) {
    Input input;
    if (const auto trouble = ReadInput(line, plugin, input)) return Fail(*trouble);
    if (const auto trouble = SetRequestOptions(line, input.in_memory, plugin)) return Fail(*trouble);

    LocalHandle header = nullptr, pixels = nullptr;
    int result;
    {
        ProgressDisplay progress;
        result = plugin.Picture(input.Source(), header, pixels, progress.callback(), progress.user_value());
    }
    if (result != kResultOk) return Fail(RequestTrouble(plugin.LastFailure(), result, "rendering " + input.name));
    const std::string output = line.output_path.empty() ? DefaultOutputPath(input.name) : line.output_path;
    const WrittenPicture written = WriteReceivedPicture(header, pixels, output, OneShotPngOptions(line));
    if (!written.ok) return Fail(written.exit_code, written.error);
    std::printf("%s: %d x %d pixels\n", output.c_str(), written.width, written.height);
    return kExitOk;
}

int Info(const CommandLine& line, const PluginApi& plugin) {
    Input input;
    if (const auto trouble = ReadInput(line, plugin, input)) return Fail(*trouble);
    if (const auto trouble = SetRequestOptions(line, input.in_memory, plugin)) return Fail(*trouble);
    PictureInfo info{};
    const int result = plugin.PictureInfoOf(input.Source(), info);
    if (result != kResultOk) return Fail(RequestTrouble(plugin.LastFailure(), result, "measuring " + input.name));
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
    if (line.command == "render") return WantsBatch(line) ? RenderBatch(line, plugin) : Render(line, plugin);
    if (line.command == "info") return Info(line, plugin);
    if (line.command == "plugin") return ListInformation(plugin);
    if (line.command == "config") return Configure(line, plugin);
    if (line.command == "about") return ShowAbout(plugin);
    return Supports(line, plugin);
}

}  // namespace vellis::cli
