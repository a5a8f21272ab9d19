// The Windows engine under test is the fake document server: told through the
// environment to refuse documents, or to measure a page of the given size.
#include "tests/support/failure_setups.h"
#include "tests/support/plugin_location.h"

namespace vellis::testing {

EngineOff EngineThatCannotStart() {
    return {BuiltPluginModulePath(), {{"FAKE_MSHTML_DIRECTIVES", "fake: create-fails"}}};
}

std::string PageTooLargeHtml() { return "fake: scroll=40000x900000\n<html><body></body></html>"; }

std::string SlowPageHtml() { return "fake: loading-polls=1000000\n<html><body></body></html>"; }

bool EngineLaysOutPages() { return false; }

}  // namespace vellis::testing
