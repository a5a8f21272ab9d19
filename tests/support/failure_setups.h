// What each platform's tests do to make a request fail for a given reason,
// where the way differs between the native engine and the Windows one.
#pragma once

#include <string>

#include "tests/support/program_run.h"

namespace vellis::testing {

// A plug-in module whose HTML engine cannot be started, and the environment
// that makes it so.
struct EngineOff {
    std::string plugin_path;
    EnvironmentChanges environment;
};
EngineOff EngineThatCannotStart();

// The bytes of an HTML file whose page measures 40000 x 900000 pixels or more.
std::string PageTooLargeHtml();

}  // namespace vellis::testing
