// The native engine: a module built without an engine, and a page laid out
// far beyond what a picture can hold.
#include "tests/support/failure_setups.h"
#include "tools/host/loaded_module.h"

namespace vellis::testing {

EngineOff EngineThatCannotStart() { return {host::ProgramFolder() + "engineless/vellis.so", {}}; }

std::string SlowPageHtml() {
    std::string html = "<html><body><p>";
    for (int i = 0; i < 600000; ++i) html += "word" + std::to_string(i % 1000) + " ";
    return html + "</p></body></html>";
}

bool EngineLaysOutPages() { return true; }

std::string PageTooLargeHtml() {
    return "<html><body><div style=\"width:40000px;height:900000px\"></div></body></html>";
}

}  // namespace vellis::testing
