// What the plug-in does when its module is loaded into a process.
#pragma once

#include "platform/module_path.h"

namespace vellis {

// Records the module handle, derives the settings path and loads the settings.
void OnProcessAttach(platform::ModuleHandle module);

// The module handle recorded at process attach (for the dialog resources).
platform::ModuleHandle PluginModule();

}  // namespace vellis
