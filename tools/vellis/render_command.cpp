/*
 * Carries a render or an info request from the command line to an exit code. A render opens the
 * input, chooses the output, sets the run's options, requests the picture and writes its rows, and
 * the first step to return a Trouble ends it. RenderInput hands that Trouble to its caller, while
 * RenderOne, Render and Info turn theirs into a message and an exit code through Fail. Info opens
 * the input and sets options in the same way, but asks only for the picture's measurements.
 */
#include "tools/vellis/render_command.h"

#include <cstdint>
#include <cstdio>

#include "tools/vellis/batch_render.h"
#include "tools/vellis/image_files.h"
#include "tools/vellis/input.h"
#include "tools/vellis/output_target.h"
#include "tools/vellis/picture_request.h"
#include "tools/vellis/workers.h"

namespace vellis::cli {
namespace {

std::optional<Trouble> NeedsOneInput(const CommandLine& line) {
    if (line.arguments.size() == 1) return std::nullopt;
    return Trouble{kExitUsage, line.command + " needs one INPUT (a file, or - for standard input)"};
}

std::optional<Trouble> WriteReceived(const ReceivedPicture& received, const OutputTarget& target,
                                     PictureSize& size) {
    ReceivedRows received_rows(received);
    if (const auto trouble = received_rows.Open()) return trouble;
    const DibRows& rows = received_rows.rows();
    std::string error;
    if (!WriteImage(rows, target.settings, target.path, error)) return Trouble{kExitOutputFailed, error};
    // Set only once the image is written, so a failure leaves the caller's size as it was.
    size = {rows.width(), rows.height()};
    return std::nullopt;
}

}  // namespace

std::optional<Trouble> RenderInput(const CommandLine& line, const PluginApi& plugin, const std::string& input_name,
                                   const std::optional<std::string>& output, const RenderShares& shares,
                                   PictureSize& size, std::string& written_to) {
    Input input;
    if (const auto trouble = OpenInput(input_name, line, plugin, input)) return trouble;
    OutputTarget target;
    // The output is settled before the picture is requested, so a bad choice ends the run without
    // rendering anything.
    if (const auto trouble = ChooseOutput(output, line, input, target)) return trouble;
    // Follows ChooseOutput, which is handed the whole target to fill in.
    target.settings.threads = shares.png_threads;
    if (const auto trouble = SetRunOptions(line, input, plugin)) return trouble;
    ReceivedPicture received;
    // The third argument is the opposite of `progress`: it is true when the display must stay off.
    if (const auto trouble = RequestPicture(input, plugin, !shares.progress, received)) return trouble;
    if (const auto trouble = WriteReceived(received, target, size)) return trouble;
    // Like `size`, this changes only on success; a caller must not read either after a Trouble.
    written_to = target.path;
    return std::nullopt;
}

int RenderOne(const CommandLine& line, const PluginApi& plugin, const std::string& input_name,
              const std::optional<std::string>& output) {
    PictureSize size;
    std::string path;
    // One picture: its PNG compressed on every processor.
    const RenderShares shares{ProcessorCount(), !line.quiet};
    if (const auto trouble = RenderInput(line, plugin, input_name, output, shares, size, path)) return Fail(*trouble);
    if (!line.quiet) {
        // With the picture on standard output, the line goes to standard error.
        std::fprintf(path == "-" ? stderr : stdout, "%s: %d x %d pixels\n",
                     path == "-" ? "standard output" : path.c_str(), size.width, size.height);
    }
    return kExitOk;
}

int Render(const CommandLine& line, const PluginApi& plugin) {
    // The batch test comes first, since a batch is not held to the rule of exactly one input.
    if (WantsBatch(line)) return RenderBatch(line, plugin);
    if (const auto trouble = NeedsOneInput(line)) return Fail(*trouble);
    // arguments[0] exists here because NeedsOneInput has let through only a list of exactly one.
    return RenderOne(line, plugin, line.arguments[0], line.output_path);
}

int Info(const CommandLine& line, const PluginApi& plugin) {
    // There is no batch form of this command, so two or more inputs are refused as a usage error.
    if (const auto trouble = NeedsOneInput(line)) return Fail(*trouble);
    Input input;
    if (const auto trouble = OpenInput(line.arguments[0], line, plugin, input)) return Fail(*trouble);
    if (const auto trouble = SetRunOptions(line, input, plugin)) return Fail(*trouble);
    PictureInfo info{};
    if (const auto trouble = RequestPictureInfo(input, plugin, info)) return Fail(*trouble);
    std::printf("%s: %d x %d pixels, %d bits per pixel\n", input.name.c_str(), static_cast<int>(info.width),
                static_cast<int>(info.height), static_cast<int>(info.colorDepth));
    return kExitOk;
}

}  // namespace vellis::cli
