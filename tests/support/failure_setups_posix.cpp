// The native engine: a module built without an engine, and a page laid out
// far beyond what a picture can hold.
#include "tests/support/failure_setups.h"
#include "tools/host/loaded_module.h"

namespace vellis::testing {

EngineOff EngineThatCannotStart() { return {host::ProgramFolder() + "engineless/vellis.so", {}}; }

std::string PageTooLargeHtml() {
    return "<html><body><div style=\"width:40000px;height:900000px\"></div></body></html>";
}

}  // namespace vellis::testing
