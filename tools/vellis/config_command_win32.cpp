/*
 * On Windows, config without change options and about use the plug-in's dialogs.
 */
#include "tools/vellis/config_command.h"

namespace vellis::cli {

bool PlatformShowsDialogs() { return true; }

}  // namespace vellis::cli
