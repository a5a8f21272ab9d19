#include "tools/vellis/thumbnail_command.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>

#include "platform/local_memory.h"
#include "settings/plugin_settings.h"
#include "tools/vellis/commands.h"
#include "tools/vellis/picture.h"
#include "tools/vellis/result_codes.h"
#include "tools/vellis/thumbnail_file.h"

namespace vellis::cli {
namespace {

int Refuse(int code, const std::string& message) {
    std::fprintf(stderr, "vellis: %s\n", message.c_str());
    return code;
}

// The layout width: --width, or the plug-in's own setting (a square top of
// the page is as many rows as the page is wide).
int32_t LayoutWidth(const CommandLine& line, const PluginApi& plugin) {
    if (line.width) return static_cast<int32_t>(std::atoi(line.width->c_str()));
    Settings().settings_path = plugin.FilePath() + ".ini";
    LoadSettings();
    return Settings().initial_width;
}

// The options of this request: the top rows, and the run options given.
std::string ThumbnailOptions(const CommandLine& line, int32_t rows) {
    std::string options = "top_height=" + std::to_string(rows) + "\n";
    if (line.width) options += "initial_width=" + *line.width + "\n";
    if (line.height) options += "initial_height=" + *line.height + "\n";
    if (line.kind) options += "as=" + *line.kind + "\n";
    if (line.base) options += "base=" + *line.base + "\n";
    return options;
}

}  // namespace

int Thumbnail(const CommandLine& line, const PluginApi& plugin) {
    if (line.arguments.size() != 3) return Refuse(kExitUsage, "thumbnail needs INPUT OUTPUT.png SIZE");
    const std::string& input = line.arguments[0];
    const std::string& output = line.arguments[1];
    const std::string& size_text = line.arguments[2];
    char* end = nullptr;
    errno = 0;
    const long size = std::strtol(size_text.c_str(), &end, 10);
    if (size_text.empty() || *end != '\0' || errno != 0 || size < 1 || size > kLargestThumbnailSize) {
        return Refuse(kExitUsage, "thumbnail SIZE must be a number of pixels from 1 to " +
                                      std::to_string(kLargestThumbnailSize) + ", not '" + size_text + "'");
    }
    if (!line.kind && !plugin.Supports(input)) {
        return Refuse(kExitUnsupportedInput, Describe({FailureReason::UnsupportedKind, input}));
    }

    const int32_t rows = LayoutWidth(line, plugin);
    const std::string refused = plugin.SetNextRequestOptions(ThumbnailOptions(line, rows > 0 ? rows : 1));
    if (!refused.empty()) return Refuse(kExitUsage, refused);
    LocalHandle header = nullptr, pixels = nullptr;
    const int result = plugin.Picture({input.c_str(), 0, 0}, header, pixels, nullptr, 0);
    if (result != kResultOk) {
        const ReportedFailure failure = plugin.LastFailure();
        if (failure.reason != FailureReason::None) return Refuse(ExitCodeFor(failure.reason), failure.message);
        return Refuse(kExitDocumentFailed, "rendering " + input + " failed: " + DescribeResult(result));
    }
    const platform::LocalBlock header_block(header), pixel_block(pixels);

    RgbPicture picture;
    std::string error;
    {
        const platform::LocalBlockLock header_bytes(header_block.get()), pixel_bytes(pixel_block.get());
        if (!header_bytes.bytes() || !pixel_bytes.bytes() ||
            !DecodeDib(header_bytes.bytes(), platform::LocalMemorySize(header_block.get()), pixel_bytes.bytes(),
                       platform::LocalMemorySize(pixel_block.get()), picture, error)) {
            return Refuse(kExitDocumentFailed, error.empty() ? "the plug-in handed over unusable picture blocks" : error);
        }
    }
    if (!WriteThumbnail(picture, static_cast<int32_t>(size), input, output, error)) {
        return Refuse(kExitOutputFailed, error);
    }
    return kExitOk;
}

}  // namespace vellis::cli
