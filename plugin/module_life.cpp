/*
 * Keeps the module handle, null until attach, and builds the settings path before loading the
 * settings.
 */
#include "plugin/module_life.h"

#include "settings/plugin_settings.h"

namespace vellis {
namespace {

platform::ModuleHandle g_module = nullptr;

}  // namespace

void OnProcessAttach(platform::ModuleHandle module) {
    g_module = module;
    BuildSettingsPath(module);
    LoadSettings();
}

platform::ModuleHandle PluginModule() { return g_module; }

}  // namespace vellis
