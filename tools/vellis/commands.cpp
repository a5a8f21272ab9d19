#include "tools/vellis/commands.h"

#include <cctype>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>

#include "platform/local_memory.h"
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

bool ReadInput(const CommandLine& line, Input& input, std::string& error) {
    if (line.arguments.size() != 1) {
        error = line.command + " needs one INPUT (a file, or - for standard input)";
        return false;
    }
    input.name = line.arguments[0];
    if (input.name == "-") {
        input.in_memory = true;
        if (!ReadStandardInput(input.bytes)) {
            error = "cannot read standard input";
            return false;
        }
        return true;
    }
    std::error_code ignored;
    if (!std::filesystem::is_regular_file(input.name, ignored)) {
        error = "no such file: " + input.name;
        return false;
    }
    input.path = input.name;
    input.offset = line.offset;
    if (!line.memory_input) return true;

    std::ifstream file(input.name, std::ios::binary);
    input.bytes.assign(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
    if (!file && !file.eof()) {
        error = "cannot read " + input.name;
        return false;
    }
    input.bytes.erase(0, line.offset > 0 ? static_cast<std::size_t>(line.offset) : 0);
    input.in_memory = true;
    return true;
}

std::string DefaultOutputPath(const std::string& input_name) {
    const std::string stem = input_name == "-" ? "stdin" : std::filesystem::path(input_name).stem().string();
    return stem + VELLIS_DEFAULT_IMAGE_EXTENSION;
}

bool EndsWith(const std::string& text, const std::string& suffix) {
    if (text.size() < suffix.size()) return false;
    for (std::size_t i = 0; i < suffix.size(); ++i) {
        if (std::tolower(static_cast<unsigned char>(text[text.size() - suffix.size() + i])) != suffix[i]) return false;
    }
    return true;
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

int Render(const CommandLine& line, const PluginApi& plugin) {
    Input input;
    std::string error;
    if (!ReadInput(line, input, error)) return Fail(kExitInputMissing, error);

    LocalHandle header = nullptr, pixels = nullptr;
    int result;
    {
        ProgressDisplay progress;
        result = plugin.Picture(input.Source(), header, pixels, progress.callback(), progress.user_value());
    }
    if (result != 0) {
        return Fail(kExitRequestFailed, "rendering " + input.name + " failed: result " + std::to_string(result) +
                                            " (" + DescribeResult(result) + ")");
    }
    const ReceivedPicture received{platform::LocalBlock(header), platform::LocalBlock(pixels)};
    RgbPicture picture;
    if (!DecodeReceived(received, picture, error)) return Fail(kExitRequestFailed, error);

    const std::string output = line.output_path.empty() ? DefaultOutputPath(input.name) : line.output_path;
    const bool written = EndsWith(output, ".bmp") ? WriteBmp(output, picture, error) : WritePng(output, picture, error);
    if (!written) return Fail(kExitOutputFailed, error);
    std::printf("%s: %d x %d pixels\n", output.c_str(), picture.width, picture.height);
    return kExitOk;
}

int Info(const CommandLine& line, const PluginApi& plugin) {
    Input input;
    std::string error;
    if (!ReadInput(line, input, error)) return Fail(kExitInputMissing, error);
    PictureInfo info{};
    const int result = plugin.PictureInfoOf(input.Source(), info);
    if (result != 0) {
        return Fail(kExitRequestFailed, "measuring " + input.name + " failed: result " + std::to_string(result) +
                                            " (" + DescribeResult(result) + ")");
    }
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
