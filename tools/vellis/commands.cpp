/*
 * Runs the command that the parsed line names and returns its exit code. help and version answer
 * from the program itself; every other command first builds a PluginApi and ends with exit code 3
 * if that reports a problem. The PluginApi lives in RunCommand and is lent by reference to the
 * command, so it outlasts the call.
 */
#include "tools/vellis/commands.h"

#include <cstdio>

#include "tools/host/loaded_module.h"
#include "tools/vellis/config_command.h"
#include "tools/vellis/exit_codes.h"
#include "tools/vellis/image_formats.h"
#include "tools/vellis/plugin_api.h"
#include "tools/vellis/render_command.h"
#include "tools/vellis/thumbnail_command.h"

namespace vellis::cli {
namespace {

// The two parts are joined as they stand, so the path separator has to come from one of them.
std::string PluginPath(const CommandLine& line) {
    return line.plugin_path ? *line.plugin_path : host::ProgramFolder() + VELLIS_DEFAULT_PLUGIN;
}

int ListInformation(const PluginApi& plugin) {
    for (int index = 0; index < 64; ++index) {
        const std::string text = plugin.Info(index);
        // Entries 0 and 1 stand alone; from 2 on they go in pairs, and the list ends at the first
        // pair with both halves empty. If 4 is empty but 5 is not, both are printed. The bound of
        // 64 ends the loop for a plug-in that never returns an empty pair.
        if (text.empty() && index > 1 && index % 2 == 0 && plugin.Info(index + 1).empty()) break;
        std::printf("%d: %s\n", index, text.c_str());
    }
    return kExitOk;
}

int Supports(const CommandLine& line, const PluginApi& plugin) {
    if (line.arguments.size() != 1) return Fail({kExitUsage, "supports needs one NAME"});
    const bool supported = plugin.Supports(line.arguments[0]);
    std::printf("%s: %s\n", line.arguments[0].c_str(), supported ? "supported" : "not supported");
    return supported ? kExitOk : kExitNo;
}

int TakesNoArguments(const CommandLine& line) {
    return Fail({kExitUsage, line.command + " takes no arguments (try vellis --help)"});
}

}  // namespace

int RunCommand(const CommandLine& line) {
    if (line.command == "help") {
        std::fputs(kUsage, stdout);
        return kExitOk;
    }
    if (line.command == "version") {
        std::printf("vellis %s\npicture formats: %s\n", VELLIS_VERSION, FormatsWritten().c_str());
        return kExitOk;
    }
    const bool plain = line.command == "plugin" || line.command == "config" || line.command == "about";
    if (plain && !line.arguments.empty()) return TakesNoArguments(line);

    const PluginApi plugin(PluginPath(line));
    if (!plugin.problem().empty()) return Fail({kExitPluginUnusable, plugin.problem()});
    if (line.command == "render") return Render(line, plugin);
    if (line.command == "info") return Info(line, plugin);
    if (line.command == "plugin") return ListInformation(plugin);
    if (line.command == "config") return Configure(line, plugin);
    if (line.command == "about") return ShowAbout(plugin);
    if (line.command == "thumbnail") return Thumbnail(line, plugin);
    // Whatever name is left runs as supports, so a new command needs its own test above.
    return Supports(line, plugin);
}

}  // namespace vellis::cli
