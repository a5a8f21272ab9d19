// The picture requests of render and info, with the run options handed to
// the module just before them.
#pragma once

#include <optional>

#include "platform/local_memory.h"
#include "tools/vellis/command_line.h"
#include "tools/vellis/exit_codes.h"
#include "tools/vellis/input.h"
#include "tools/vellis/picture.h"
#include "tools/vellis/plugin_api.h"
#include "tools/vellis/run_options.h"

namespace vellis::cli {

// The two blocks that the plug-in handed over, freed by this host.
struct ReceivedPicture {
    platform::LocalBlock header;
    platform::LocalBlock pixels;
};

// The received picture's rows, readable while this lives: both blocks stay
// locked.
class ReceivedRows {
public:
    explicit ReceivedRows(const ReceivedPicture& received);
    ReceivedRows(const ReceivedRows&) = delete;
    ReceivedRows& operator=(const ReceivedRows&) = delete;

    // Trouble when the blocks cannot be read or hold no usable picture.
    std::optional<Trouble> Open();
    const DibRows& rows() const { return rows_; }

private:
    const ReceivedPicture& received_;
    platform::LocalBlockLock header_;
    platform::LocalBlockLock pixels_;
    DibRows rows_;
};

// Hands the command line's run options to the module for this thread's next
// request, and the command's own `extra` ones; memory input resolves its
// references in the input's folder unless --base names another. A refusal is
// a usage error in the options' words.
std::optional<Trouble> SetRunOptions(const CommandLine& line, const Input& input, const PluginApi& plugin,
                                     const std::vector<SentOption>& extra = {});

// GetPicture for the input, with a progress display unless quiet.
std::optional<Trouble> RequestPicture(const Input& input, const PluginApi& plugin, bool quiet,
                                      ReceivedPicture& received);

// GetPictureInfo for the input.
std::optional<Trouble> RequestPictureInfo(const Input& input, const PluginApi& plugin, PictureInfo& info);

}  // namespace vellis::cli
