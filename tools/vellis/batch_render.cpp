/*
 * Runs the render steps over many documents on several threads. RefusedBatch checks the options
 * first, ListBatch then fixes the list of items, and the workers draw indices from a shared atomic
 * counter until the list is used up. Each result goes into the slot of its own item, so the exit
 * code follows input order, whatever order the threads finish in.
 */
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
#include "tools/vellis/exit_codes.h"
#include "tools/vellis/image_formats.h"
#include "tools/vellis/render_command.h"
#include "tools/vellis/workers.h"

namespace vellis::cli {
namespace {

struct Outcome {
    bool ok = false;
    int exit_code = kExitOk;
    std::string message;
};

// One document: its output folder made, then the render command's own steps.
Outcome RenderItem(const CommandLine& line, const PluginApi& plugin, const BatchItem& item,
                   const RenderShares& shares) {
    std::error_code error;
    // Without -r a folder stays in the list as an item; it is caught here so that the message can
    // point to -r.
    if (std::filesystem::is_directory(item.input, error)) {
        return {false, kExitInputUnreadable, item.input + " is a folder (-r renders the files in folders)"};
    }
    std::filesystem::create_directories(std::filesystem::path(item.output).parent_path(), error);
    PictureSize size;
    std::string written_to;
    if (const auto trouble = RenderInput(line, plugin, item.input, item.output, shares, size, written_to)) {
        // The message names the input unless it does already.
        const bool named = trouble->message.find(item.input) != std::string::npos;
        return {false, trouble->exit_code, named ? trouble->message : item.input + ": " + trouble->message};
    }
    return {true, kExitOk, {}};
}

// Never more threads than documents, and at least one: -j 8 with 3 documents gives 3. An empty
// list gives 1, which keeps RenderBatch from dividing by zero.
unsigned WorkerCount(const CommandLine& line, std::size_t documents) {
    const unsigned wanted = line.jobs ? static_cast<unsigned>(*line.jobs) : ProcessorCount();
    return static_cast<unsigned>(std::max<std::size_t>(1, std::min<std::size_t>(wanted, documents)));
}

// Gives the first reason to refuse, or nothing. The folder is created last, so that a refused
// option leaves no new folder behind. RenderBatch relies on this check when it dereferences
// out_dir and the looked-up format.
std::optional<Trouble> RefusedBatch(const CommandLine& line) {
    if (!line.out_dir) return Trouble{kExitUsage, "several inputs, -r and -j need --out-dir DIR"};
    if (line.arguments.empty()) return Trouble{kExitUsage, "--out-dir needs at least one INPUT"};
    if (line.output_path || line.memory_input || line.offset != 0 ||
        std::find(line.arguments.begin(), line.arguments.end(), "-") != line.arguments.end()) {
        return Trouble{kExitUsage, "--out-dir takes files and folders, without -o, --memory, --offset or -"};
    }
    if (line.format && !FormatNamed(*line.format)) {
        return Trouble{kExitUsage, "-f " + *line.format + ": unknown picture format; the formats: " + FormatsWritten()};
    }
    std::error_code error;
    std::filesystem::create_directories(*line.out_dir, error);
    if (error) return Trouble{kExitOutputFailed, "cannot create " + *line.out_dir + ": " + error.message()};
    return std::nullopt;
}

}  // namespace

bool WantsBatch(const CommandLine& line) {
    return line.out_dir || line.recursive || line.jobs || line.arguments.size() > 1;
}

int RenderBatch(const CommandLine& line, const PluginApi& plugin) {
    if (const auto trouble = RefusedBatch(line)) return Fail(*trouble);
    const ImageFormat format = line.format ? *FormatNamed(*line.format) : ImageFormat::Png;
    const std::vector<BatchItem> items =
        ListBatch(line.arguments, line.recursive, *line.out_dir, FormatExtension(format),
                  [&plugin](const std::string& name) { return plugin.Supports(name); });
    // Eight processors and 3 documents give 3 workers with a share of 8 / 3 = 2 each. With more
    // workers than processors the quotient is 0 and is raised to 1.
    const unsigned workers = WorkerCount(line, items.size());
    // Processors left over compress the PNG files of the few documents there are.
    const RenderShares shares{std::max(1u, ProcessorCount() / workers), false};

    const auto start = std::chrono::steady_clock::now();
    // Sized before the threads start: each writes to different elements, so no lock is needed and
    // nothing is reallocated under them.
    std::vector<Outcome> outcomes(items.size());
    {
        // The block ends the progress object's life before the summary is printed, as its
        // destructor clears the bar.
        BatchProgress progress(items.size(), !line.quiet);
        std::atomic<std::size_t> next{0};
        RunOnThreads(workers, [&] {
            // The atomic next++ hands an index to one thread only; a thread that draws one past
            // the end stops.
            for (std::size_t i = next++; i < items.size(); i = next++) {
                outcomes[i] = RenderItem(line, plugin, items[i], shares);
                progress.Done(outcomes[i].ok, outcomes[i].message);
            }
        });
    }
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();

    const auto failed = static_cast<std::size_t>(
        std::count_if(outcomes.begin(), outcomes.end(), [](const Outcome& outcome) { return !outcome.ok; }));
    if (!line.quiet) {
        std::printf("%zu documents: %zu rendered, %zu failed, in %.2f s (%.1f documents a second, %u workers)\n",
                    items.size(), items.size() - failed, failed, seconds,
                    seconds > 0 ? static_cast<double>(items.size()) / seconds : 0.0, workers);
    }
    // Goes by list order, so a slow failure early in the list decides the exit code over a quick
    // one further on.
    for (const Outcome& outcome : outcomes) {
        if (!outcome.ok) return outcome.exit_code;
    }
    return kExitOk;
}

}  // namespace vellis::cli
