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

// The bytes of an HTML file that takes the engine more than a second to load.
std::string SlowPageHtml();

// Whether the engine under test lays pages out itself, rather than giving
// what a test's directives tell it.
bool EngineLaysOutPages();

}  // namespace vellis::testing
