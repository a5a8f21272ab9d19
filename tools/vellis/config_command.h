// `vellis config` and `vellis about`.
#pragma once

#include "tools/vellis/command_line.h"
#include "tools/vellis/plugin_api.h"

namespace vellis::cli {

// With change options, checks them, stores and saves them as the
// configuration dialog's OK does, and reads the file back; without, opens the
// plug-in's configuration dialog where the platform has dialogs. Then prints
// the settings and the settings file's path, and whether the file is there.
int Configure(const CommandLine& line, const PluginApi& plugin);

// The plug-in's About box where the platform has dialogs, else its description.
int ShowAbout(const PluginApi& plugin);

// Whether the plug-in's configuration call shows dialogs on this platform.
bool PlatformShowsDialogs();

}  // namespace vellis::cli
