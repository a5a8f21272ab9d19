// A copy of the built plug-in module in a temporary folder of its own, so that
// its settings file is private to one test, and a host window to own dialogs.
#pragma once

#include <windows.h>

#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "tests/support/plugin_location.h"
#include "tools/host/loaded_module.h"
#include "tests/support/temp_folder.h"

namespace vellis::testing {

class PluginCopy {
public:
    // Copies the module, writes the settings file when a text is given, and
    // loads the copy.
    explicit PluginCopy(const std::optional<std::string>& settings_text = std::nullopt);

    // Unloads the module and loads it again, so that it reads its settings anew.
    void Reload();

    HMODULE module() const;
    std::string Info(int index) const;
    int ConfigurationDlg(HWND parent, int function_number) const;

    std::filesystem::path settings_path() const { return path_.string() + ".ini"; }
    // The settings file's bytes, and its text with line ends as "\n";
    // nullopt when there is no file.
    std::optional<std::string> SettingsBytes() const;
    std::optional<std::string> SettingsText() const;

private:
    TempFolder folder_;
    std::filesystem::path path_;
    std::unique_ptr<host::LoadedModule> module_;
};

// A visible top-level window standing in for the host's main window.
class HostWindow {
public:
    HostWindow();
    ~HostWindow();
    HostWindow(const HostWindow&) = delete;
    HostWindow& operator=(const HostWindow&) = delete;
    HWND get() const { return window_; }

private:
    HWND window_;
};

}  // namespace vellis::testing
