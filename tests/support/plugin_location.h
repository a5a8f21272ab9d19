// Where the build put the plug-in module that the tests load, and the command.
#pragma once

#include <string>

namespace vellis::testing {

std::string PluginModuleFileName();
std::string BuiltPluginModulePath();
// The `vellis` command built beside the tests.
std::string BuiltCommandPath();

}  // namespace vellis::testing
