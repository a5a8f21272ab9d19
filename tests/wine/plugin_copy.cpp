/*
 * Gives a test its own loaded plug-in and a window to own dialogs. The constructor copies the
 * built module, writes the settings beside it and then loads it, in that order, so that the
 * settings are there for the module to read. The calls go through the loaded module's exports,
 * while the settings are read back from the file itself.
 */
#include "tests/wine/plugin_copy.h"

#include "plugin/plugin_interface.h"

namespace vellis::testing {

using GetPluginInfoFn = int(VELLIS_CALL*)(int, char*, int);
using ConfigurationDlgFn = int(VELLIS_CALL*)(WindowHandle, int);

PluginCopy::PluginCopy(const std::optional<std::string>& settings_text)
    : path_(folder_ / PluginModuleFileName()) {
    std::filesystem::copy_file(BuiltPluginModulePath(), path_);
    if (settings_text) WriteFile(settings_path(), *settings_text);
    Reload();
}

void PluginCopy::Reload() {
    // The old module has to go first: loading a path that is still loaded only raises its
    // reference count, and the settings would not be read anew.
    module_.reset();
    module_ = std::make_unique<host::LoadedModule>(path_.string());
}

HMODULE PluginCopy::module() const { return GetModuleHandleA(path_.string().c_str()); }

std::string PluginCopy::Info(int index) const {
    char buffer[8192] = {};
    module_->Get<GetPluginInfoFn>("GetPluginInfo")(index, buffer, sizeof buffer);
    return buffer;
}

int PluginCopy::ConfigurationDlg(HWND parent, int function_number) const {
    return module_->Get<ConfigurationDlgFn>("ConfigurationDlg")(parent, function_number);
}

std::optional<std::string> PluginCopy::SettingsBytes() const {
    if (!std::filesystem::exists(settings_path())) return std::nullopt;
    return ReadFile(settings_path());
}

std::optional<std::string> PluginCopy::SettingsText() const {
    const std::optional<std::string> bytes = SettingsBytes();
    if (!bytes) return std::nullopt;
    std::string lines;
    for (char c : *bytes) {
        if (c != '\r') lines += c;
    }
    return lines;
}

HostWindow::HostWindow()
    : window_(CreateWindowExA(0, "STATIC", "vellis test host", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 40, 40, 640,
                              480, nullptr, nullptr, GetModuleHandleA(nullptr), nullptr)) {}

HostWindow::~HostWindow() {
    if (window_) DestroyWindow(window_);
}

}  // namespace vellis::testing
