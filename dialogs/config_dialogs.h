// The configuration call: the About box or the configuration dialog, shown
// modally over the host's window from the plug-in module's own resources.
#pragma once

namespace vellis {

// Function number 0 shows the About box, every other number the configuration
// dialog, both from `module`'s resources, owned by parent_window; returns
// when the dialog has ended. Where the platform has no dialogs nothing is
// shown. The result is 0 in every case.
int ShowConfiguration(void* module, void* parent_window, int function_number);

}  // namespace vellis
