#include "tools/vellis/batch_render.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <system_error>
#include <vector>

#include "tools/vellis/batch_inputs.h"
#include "tools/vellis/batch_progress.h"
#include "tools/vellis/commands.h"
#include "tools/vellis/picture_output.h"
#include "tools/vellis/result_codes.h"
#include "tools/vellis/run_options.h"
#include "tools/vellis/workers.h"

namespace vellis::cli {
namespace {

struct Outcome {
    bool ok = false;
    int exit_code = kExitOk;
    std::string message;
};

// One document: the plug-in's name check, the picture request and the file.
Outcome RenderOne(const CommandLine& line, const PluginApi& plugin, const BatchItem& item, const PngOptions& png) {
    std::error_code error;
    if (std::filesystem::is_directory(item.input, error)) {
        return {false, kExitInputUnreadable, item.input + " is a folder (-r renders the files in folders)"};
    }
    if (!plugin.Supports(item.input)) {
        return {false, kExitUnsupportedInput, Describe({FailureReason::UnsupportedKind, item.input})};
    }
    // The run options hold for one request of this thread: set for each.
    if (const auto refused = SetRequestOptions(line, false, plugin)) {
        return {false, refused->exit_code, item.input + ": " + refused->message};
    }
    LocalHandle header = nullptr, pixels = nullptr;
    const int result = plugin.Picture({item.input.c_str(), 0, 0}, header, pixels, nullptr, 0);
    if (result != kResultOk) {
        // The module's reason belongs to this thread's request.
        const Trouble trouble = RequestTrouble(plugin.LastFailure(), result, "rendering " + item.input);
        return {false, trouble.exit_code, item.input + ": " + trouble.message};
    }
    std::filesystem::create_directories(std::filesystem::path(item.output).parent_path(), error);
    const WrittenPicture written = WriteReceivedPicture(header, pixels, item.output, png);
    if (!written.ok) return {false, written.exit_code, item.input + ": " + written.error};
    return {true, kExitOk, {}};
}

unsigned WorkerCount(const CommandLine& line, std::size_t documents) {
    const unsigned wanted = line.jobs > 0 ? static_cast<unsigned>(line.jobs)
                                          : ProcessorCount();
    return static_cast<unsigned>(std::max<std::size_t>(1, std::min<std::size_t>(wanted, documents)));
}

}  // namespace

bool WantsBatch(const CommandLine& line) {
    return !line.out_dir.empty() || line.recursive || line.jobs > 0 || line.arguments.size() > 1;
}

int RenderBatch(const CommandLine& line, const PluginApi& plugin) {
    if (line.out_dir.empty()) {
        std::fprintf(stderr, "vellis: several inputs, -r and -j need --out-dir DIR\n");
        return kExitUsage;
    }
    if (line.arguments.empty() || !line.output_path.empty() || line.memory_input || line.offset != 0 ||
        std::find(line.arguments.begin(), line.arguments.end(), "-") != line.arguments.end()) {
        std::fprintf(stderr, "vellis: --out-dir takes files and folders, without -o, --memory, --offset or -\n");
        return kExitUsage;
    }
    std::error_code error;
    std::filesystem::create_directories(line.out_dir, error);
    if (error) {
        std::fprintf(stderr, "vellis: cannot create %s: %s\n", line.out_dir.c_str(), error.message().c_str());
        return kExitOutputFailed;
    }

    const std::vector<BatchItem> items =
        ListBatch(line.arguments, line.recursive, line.out_dir, VELLIS_DEFAULT_IMAGE_EXTENSION,
                  [&plugin](const std::string& name) { return plugin.Supports(name); });
    const unsigned workers = WorkerCount(line, items.size());
    // Threads left over compress the PNG files of the few documents there are.
    const PngOptions png{line.png_compression, std::max(1u, ProcessorCount() / workers)};

    const auto start = std::chrono::steady_clock::now();
    std::vector<Outcome> outcomes(items.size());
    {
        BatchProgress progress(items.size());
        std::atomic<std::size_t> next{0};
        auto work = [&] {
            for (std::size_t i = next++; i < items.size(); i = next++) {
                outcomes[i] = RenderOne(line, plugin, items[i], png);
                progress.Done(outcomes[i].ok, outcomes[i].message);
            }
        };
        RunOnThreads(workers, work);
    }
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();

    const auto failed = static_cast<std::size_t>(
        std::count_if(outcomes.begin(), outcomes.end(), [](const Outcome& outcome) { return !outcome.ok; }));
    std::printf("%zu documents: %zu rendered, %zu failed, in %.2f s (%.1f documents a second, %u workers)\n",
                items.size(), items.size() - failed, failed, seconds,
                seconds > 0 ? static_cast<double>(items.size()) / seconds : 0.0, workers);
    for (const Outcome& outcome : outcomes) {
        if (!outcome.ok) return outcome.exit_code;
    }
    return kExitOk;
}

}  // namespace vellis::cli
