/*
 * Turns the inputs of a batch into pairs of input and output, in the order given. A walked folder
 * contributes its supported files by relative path, any other input just its file name, and both
 * go through one OutputNames so that no two items get the same output name. Nothing is created on
 * disk here.
 */
#include "tools/vellis/batch_inputs.h"

#include <algorithm>
#include <filesystem>
#include <set>
#include <system_error>

namespace vellis::cli {
namespace {

namespace fs = std::filesystem;

// The folder's files that the plug-in takes, as paths relative to it.
std::vector<fs::path> SupportedFilesBelow(const fs::path& folder,
                                          const std::function<bool(const std::string&)>& supported) {
    std::vector<fs::path> found;
    std::error_code error;
    // Error codes take the place of exceptions: a folder that cannot be opened yields nothing, and
    // an error midway ends the walk with the files found so far.
    for (fs::recursive_directory_iterator it(folder, fs::directory_options::skip_permission_denied, error), end;
         !error && it != end; it.increment(error)) {
        std::error_code status_error;
        if (!it->is_regular_file(status_error)) continue;
        if (supported(it->path().string())) found.push_back(it->path().lexically_relative(folder));
    }
    // Directory order is unspecified; sorting keeps the numbering of clashing names the same from
    // run to run.
    std::sort(found.begin(), found.end());
    return found;
}

class OutputNames {
public:
    OutputNames(fs::path folder, std::string extension) : folder_(std::move(folder)), extension_(std::move(extension)) {}

    // `place`: the output's folder below the output folder and the input's name.
    std::string For(const fs::path& place) {
        const fs::path stem = place.parent_path() / place.stem();
        fs::path name = folder_ / (stem.string() + extension_);
        // With a.md and a.html both wanting a.png, the insert fails for the second, which then
        // takes a-2.png. Names are compared in normal form, so out/./a.png and out/a.png count as
        // one.
        for (int n = 2; !taken_.insert(name.lexically_normal().string()).second; ++n) {
            name = folder_ / (stem.string() + "-" + std::to_string(n) + extension_);
        }
        return name.string();
    }

private:
    fs::path folder_;
    std::string extension_;
    std::set<std::string> taken_;
};

}  // namespace

std::vector<BatchItem> ListBatch(const std::vector<std::string>& inputs, bool recursive, const std::string& out_dir,
                                 const std::string& extension,
                                 const std::function<bool(const std::string& name)>& supported) {
    std::vector<BatchItem> items;
    OutputNames names(out_dir, extension);
    for (const std::string& input : inputs) {
        std::error_code error;
        // A failed check counts as "not a folder", so a missing input stays in the list and is
        // left to the render step.
        if (recursive && fs::is_directory(input, error)) {
            for (const fs::path& relative : SupportedFilesBelow(input, supported)) {
                items.push_back({(fs::path(input) / relative).string(), names.For(relative)});
            }
            continue;
        }
        items.push_back({input, names.For(fs::path(input).filename())});
    }
    return items;
}

}  // namespace vellis::cli
