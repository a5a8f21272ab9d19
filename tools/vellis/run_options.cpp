#include "tools/vellis/run_options.h"

#include <filesystem>
#include <system_error>

#include "tools/vellis/commands.h"

namespace vellis::cli {

std::string RequestOptions(const CommandLine& line, bool memory_input) {
    std::string options;
    if (line.width) options += "initial_width=" + *line.width + "\n";
    if (line.height) options += "initial_height=" + *line.height + "\n";
    if (line.kind) options += "as=" + *line.kind + "\n";
    if (line.base) {
        options += "base=" + *line.base + "\n";
    } else if (memory_input) {
        std::error_code ignored;
        const std::string current = std::filesystem::current_path(ignored).string();
        if (!current.empty()) options += "base=" + current + "\n";
    }
    return options;
}

std::optional<Trouble> SetRequestOptions(const CommandLine& line, bool memory_input, const PluginApi& plugin) {
    const std::string options = RequestOptions(line, memory_input);
    if (options.empty()) return std::nullopt;
    const std::string refused = plugin.SetNextRequestOptions(options);
    if (refused.empty()) return std::nullopt;
    return Trouble{kExitUsage, refused};
}

}  // namespace vellis::cli
