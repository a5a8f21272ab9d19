// Where the build put the plug-in module that the tests load.
#pragma once

#include <string>

namespace vellis::testing {

std::string PluginModuleFileName();
std::string BuiltPluginModulePath();

}  // namespace vellis::testing
