/*
 * Runs command lines through popen and collects what they print until the pipe ends. RunProgram
 * turns its argument list into one quoted line for RunShellCommand; the env prefix sets variables
 * for the child alone, whereas ScopedEnvironment changes the calling process and puts the old
 * values back.
 */
#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <cstdlib>

#include "tests/support/program_run.h"
#include "tests/support/shell_command.h"

namespace vellis::testing {
namespace {

std::string ShellQuoted(const std::string& text) {
    std::string quoted = "'";
    // Nothing can be escaped within single quotes, so a quote closes them, comes escaped and
    // reopens them: it's becomes 'it'\''s'.
    for (char c : text) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return quoted + "'";
}

}  // namespace

ProgramRun RunShellCommand(const std::string& command) {
    ProgramRun run;
    std::FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return run;
    std::array<char, 4096> buffer;
    std::size_t count;
    while ((count = std::fread(buffer.data(), 1, buffer.size(), pipe)) > 0) run.output.append(buffer.data(), count);
    const int status = pclose(pipe);
    run.exit_code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return run;
}

ProgramRun RunProgram(const std::string& program, const std::vector<std::string>& arguments,
                      const EnvironmentChanges& environment) {
    std::string command = "env";
    for (const auto& [name, value] : environment) command += " " + ShellQuoted(name + "=" + value);
    command += " " + ShellQuoted(program);
    for (const std::string& argument : arguments) command += " " + ShellQuoted(argument);
    // 2>&1 joins the error output to the pipe, and /dev/null keeps the program from waiting on the
    // tests' input.
    return RunShellCommand(command + " 2>&1 </dev/null");
}

ScopedEnvironment::ScopedEnvironment(const EnvironmentChanges& changes) {
    for (const auto& [name, value] : changes) {
        const char* old = std::getenv(name.c_str());
        saved_.push_back({name, {old != nullptr, old ? old : ""}});
        setenv(name.c_str(), value.c_str(), 1);
    }
}

ScopedEnvironment::~ScopedEnvironment() {
    // Undoing in reverse brings back the first value if a name was changed twice.
    for (auto it = saved_.rbegin(); it != saved_.rend(); ++it) {
        if (it->second.first) {
            setenv(it->first.c_str(), it->second.second.c_str(), 1);
        } else {
            unsetenv(it->first.c_str());
        }
    }
}

}  // namespace vellis::testing
