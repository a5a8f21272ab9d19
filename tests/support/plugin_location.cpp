#include "tests/support/plugin_location.h"

#include "tools/host/loaded_module.h"

namespace vellis::testing {

std::string PluginModuleFileName() { return VELLIS_PLUGIN_FILE_NAME; }

// The test programs run beside the plug-in module.
std::string BuiltPluginModulePath() { return host::ProgramFolder() + VELLIS_PLUGIN_FILE_NAME; }

std::string BuiltCommandPath() { return host::ProgramFolder() + VELLIS_COMMAND_FILE_NAME; }

}  // namespace vellis::testing
