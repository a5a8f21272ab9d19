/*
 * Turns a name from the command line into an Input, either a path with an offset or bytes in
 * memory. Standard input is read at once; a file is first checked for being readable, then for its
 * name, and is read here only with --memory. Failures come back as a Trouble with the exit code of
 * their reason.
 */
#include "tools/vellis/input.h"

#include <algorithm>
#include <cstdint>
#include <filesystem>

#include "platform/whole_file.h"
#include "tools/vellis/result_codes.h"
#include "tools/vellis/standard_streams.h"

namespace vellis::cli {
namespace {

std::string CurrentFolder() {
    // With an error code these calls do not throw; on failure the folder is empty.
    std::error_code ignored;
    return std::filesystem::current_path(ignored).string();
}

std::string FolderOf(const std::string& file) {
    std::error_code ignored;
    return std::filesystem::absolute(file, ignored).parent_path().string();
}

Trouble Unreadable(const Failure& failure) { return {ExitCodeFor(failure.reason), Describe(failure)}; }

}  // namespace

std::optional<Trouble> OpenInput(const std::string& name, const CommandLine& line, const PluginApi& plugin,
                                 Input& input) {
    input.name = name;
    // Standard input has no file name to judge, so the plug-in is not asked whether it supports
    // it.
    if (name == "-") {
        input.in_memory = true;
        input.base_folder = CurrentFolder();
        if (!ReadStandardInput(input.bytes)) return Trouble{kExitInputUnreadable, "cannot read standard input"};
        return std::nullopt;
    }
    // A missing file, a folder or one that cannot be opened is told as such
    // before its name is judged.
    if (const Result<std::string> readable = platform::ReadFileStart(name.c_str(), 0, 0); !readable.ok()) {
        return Unreadable(readable.failure());
    }
    if (!line.kind && !plugin.Supports(name)) {
        return Trouble{kExitUnsupportedInput, Describe({FailureReason::UnsupportedKind, name}) +
                                                  "; --as markdown or --as html renders it anyway"};
    }
    // Set for --memory too, so that ChooseOutput can still notice an output that would replace
    // this file.
    input.path = name;
    input.offset = line.offset;
    if (!line.memory_input) return std::nullopt;

    Result<std::string> bytes = platform::ReadWholeFile(name.c_str(), SIZE_MAX);
    if (!bytes.ok()) return Unreadable(bytes.failure());
    input.bytes = std::move(*bytes);
    // Source() passes memory input without an offset, so the skipped bytes are cut off here. Of 10
    // bytes an offset of 4 leaves 6, and an offset of 20 leaves none.
    input.bytes.erase(0, std::min(input.bytes.size(), static_cast<std::size_t>(line.offset)));
    input.in_memory = true;
    input.base_folder = FolderOf(name);
    return std::nullopt;
}

}  // namespace vellis::cli
