// Running a program of the build the way a user does, for tests of what it
// prints and its exit code.
#pragma once

#include <string>
#include <utility>
#include <vector>

namespace vellis::testing {

struct ProgramRun {
    int exit_code = -1;  // -1 when it could not be run or did not exit normally
    std::string output;  // standard output and standard error together
};

using EnvironmentChanges = std::vector<std::pair<std::string, std::string>>;

// Runs `program` (a path) with the arguments, each passed as one argument,
// and with `environment` set for it only.
ProgramRun RunProgram(const std::string& program, const std::vector<std::string>& arguments,
                      const EnvironmentChanges& environment = {});

// Sets the variables for the calling process until it goes, then restores them.
class ScopedEnvironment {
public:
    explicit ScopedEnvironment(const EnvironmentChanges& changes);
    ~ScopedEnvironment();
    ScopedEnvironment(const ScopedEnvironment&) = delete;
    ScopedEnvironment& operator=(const ScopedEnvironment&) = delete;

private:
    std::vector<std::pair<std::string, std::pair<bool, std::string>>> saved_;  // name, (was set, value)
};

}  // namespace vellis::testing
