/*
 * Checks the arguments, renders the top of a page and writes it as a thumbnail. The layout width
 * is sent as the `top_height` option, so the part rendered is meant to be as high as the page is
 * wide, and WriteThumbnail scales it afterwards. The count, SIZE and "-" are checked before the
 * input is opened, so a usage error costs no rendering.
 */
#include "tools/vellis/thumbnail_command.h"

#include <optional>

#include "base/text_helpers.h"
#include "settings/plugin_settings.h"
#include "tools/vellis/exit_codes.h"
#include "tools/vellis/input.h"
#include "tools/vellis/picture.h"
#include "tools/vellis/picture_request.h"
#include "tools/vellis/thumbnail_file.h"

namespace vellis::cli {
namespace {

// The layout width: --width, or the plug-in's own setting. A square top of
// the page is as many rows as the page is wide.
std::string LayoutWidth(const CommandLine& line, const PluginApi& plugin) {
    if (line.width) return *line.width;
    // The path must be set before LoadSettings, which then fills the shared Settings() that the
    // width is read from.
    Settings().settings_path = plugin.FilePath() + ".ini";
    LoadSettings();
    return std::to_string(Settings().initial_width);
}

std::optional<Trouble> WriteReceived(const ReceivedPicture& received, int32_t size, const Input& input,
                                     const std::string& output) {
    ReceivedRows rows(received);
    if (const auto trouble = rows.Open()) return trouble;
    std::string error;
    if (!WriteThumbnail(rows.rows(), size, input.name, output, error)) return Trouble{kExitOutputFailed, error};
    return std::nullopt;
}

}  // namespace

int Thumbnail(const CommandLine& line, const PluginApi& plugin) {
    if (line.arguments.size() != 3) return Fail({kExitUsage, "thumbnail needs INPUT OUTPUT.png SIZE"});
    const std::string& output = line.arguments[1];
    const std::optional<long long> size = ParseWholeNumber(line.arguments[2], 1, kLargestThumbnailSize);
    if (!size) {
        return Fail({kExitUsage, "thumbnail SIZE must be a number of pixels from 1 to " +
                                     std::to_string(kLargestThumbnailSize) + ", not '" + line.arguments[2] + "'"});
    }
    if (line.arguments[0] == "-") return Fail({kExitUsage, "thumbnail needs a file, whose address it records"});
    Input input;
    if (const auto trouble = OpenInput(line.arguments[0], line, plugin, input)) return Fail(*trouble);
    // Carries the flag --width because ExplainRefusal words a refusal with an option's flag, and
    // --width is where a user can change this value. A width of 800 gives top_height=800.
    const std::vector<SentOption> top{{"--width", "top_height", LayoutWidth(line, plugin)}};
    if (const auto trouble = SetRunOptions(line, input, plugin, top)) return Fail(*trouble);
    ReceivedPicture received;
    // True here is what RenderInput passes when no progress is to be shown.
    if (const auto trouble = RequestPicture(input, plugin, true, received)) return Fail(*trouble);
    // The cast cannot lose anything, since ParseWholeNumber was given kLargestThumbnailSize (4096)
    // as its upper limit.
    if (const auto trouble = WriteReceived(received, static_cast<int32_t>(*size), input, output)) {
        return Fail(*trouble);
    }
    return kExitOk;
}

}  // namespace vellis::cli
