/*
 * Runs the plug-in's picture calls for one input and turns their failures into an exit code with a
 * message. SetRunOptions has to come before the request it is meant for, on the same thread.
 * RequestPicture then fills a ReceivedPicture, and ReceivedRows locks its blocks and reads the
 * rows from them. Where an optional Trouble is returned, an empty one means success.
 */
#include "tools/vellis/picture_request.h"

#include "tools/vellis/progress_display.h"
#include "tools/vellis/result_codes.h"
#include "tools/vellis/run_options.h"

namespace vellis::cli {
namespace {

// A picture call that did not succeed, in the module's words where it has them.
Trouble RequestTrouble(const PluginApi& plugin, int result, const std::string& doing) {
    // The module's own reason wins, even over kResultAborted. The result code decides only when
    // the module reports none, as happens with a plug-in that lacks that export.
    const ReportedFailure failure = plugin.LastFailure();
    if (failure.reason != FailureReason::None) return {ExitCodeFor(failure.reason), failure.message};
    if (result == kResultAborted) return {kExitCancelled, doing + " was cancelled"};
    return {kExitDocumentFailed,
            doing + " failed: result " + std::to_string(result) + " (" + DescribeResult(result) + ")"};
}

}  // namespace

// Locks both blocks at once, but rows() is of use only after Open has succeeded. Only a reference
// to `received` is kept, so it must outlive this object.
ReceivedRows::ReceivedRows(const ReceivedPicture& received)
    : received_(received), header_(received.header.get()), pixels_(received.pixels.get()) {}

std::optional<Trouble> ReceivedRows::Open() {
    if (!header_.bytes() || !pixels_.bytes()) {
        return Trouble{kExitDocumentFailed, "the plug-in handed over unusable picture blocks"};
    }
    std::string error;
    if (!rows_.Open(header_.bytes(), platform::LocalMemorySize(received_.header.get()), pixels_.bytes(),
                    platform::LocalMemorySize(received_.pixels.get()), error)) {
        return Trouble{kExitDocumentFailed, error};
    }
    return std::nullopt;
}

std::optional<Trouble> SetRunOptions(const CommandLine& line, const Input& input, const PluginApi& plugin,
                                     const std::vector<SentOption>& extra) {
    std::string error;
    std::optional<std::vector<SentOption>> options = KeyedOptionsOf(line, OptionsFor::Run, error);
    if (!options) return Trouble{kExitUsage, error};
    options->insert(options->end(), extra.begin(), extra.end());
    if (input.in_memory && !line.base && !input.base_folder.empty()) {
        options->push_back({"--base", "base", input.base_folder});
    }
    // With nothing to send the module is not called. A plug-in without the options export can
    // therefore still serve the request, where SetNextRequestOptions would report a refusal.
    if (options->empty()) return std::nullopt;
    const std::string refused = plugin.SetNextRequestOptions(OptionLines(*options));
    if (refused.empty()) return std::nullopt;
    return Trouble{kExitUsage, ExplainRefusal(refused, *options)};
}

std::optional<Trouble> RequestPicture(const Input& input, const PluginApi& plugin, bool quiet,
                                      ReceivedPicture& received) {
    LocalHandle header = nullptr, pixels = nullptr;
    int result;
    {
        // The inner scope ends the display before any trouble is returned to the caller.
        ProgressDisplay progress(!quiet);
        result = plugin.Picture(input.Source(), header, pixels, progress.callback(), progress.user_value());
    }
    // Both handles are taken over before the result is checked, so that blocks handed over by a
    // failed call are freed too.
    received.header = platform::LocalBlock(header);
    received.pixels = platform::LocalBlock(pixels);
    if (result != kResultOk) return RequestTrouble(plugin, result, "rendering " + input.name);
    return std::nullopt;
}

std::optional<Trouble> RequestPictureInfo(const Input& input, const PluginApi& plugin, PictureInfo& info) {
    const int result = plugin.PictureInfoOf(input.Source(), info);
    if (result != kResultOk) return RequestTrouble(plugin, result, "measuring " + input.name);
    return std::nullopt;
}

}  // namespace vellis::cli
