// Runs the plug-in's start-up when the shared module is loaded, as the Windows
// entry point does at process attach. The module is identified by an address
// inside it.
#include "plugin/module_life.h"

namespace {

void ModuleAnchor() {}

__attribute__((constructor)) void AttachModule() {
    vellis::OnProcessAttach(reinterpret_cast<vellis::platform::ModuleHandle>(&ModuleAnchor));
}

}  // namespace
