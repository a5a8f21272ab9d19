/*
 * Starts a program with its output and error streams on one pipe, and reads that pipe to its end
 * before taking the exit code. The child's variables come from a ScopedEnvironment that changes
 * this process's own environment around the start, so other threads can see them for that moment.
 */
#include <windows.h>

#include <vector>

#include "base/unique_handle.h"
#include "tests/support/program_run.h"

namespace vellis::testing {
namespace {

using UniqueHandleOf = UniqueHandle<HANDLE, CallOnClose<CloseHandle>>;

// One argument as the runtime's command-line parser reads it back.
std::string Quoted(const std::string& argument) {
    // Backslashes are held back until the next character shows what they mean: they are literal
    // unless a quote follows.
    std::string quoted = "\"";
    std::size_t backslashes = 0;
    for (char c : argument) {
        if (c == '\\') {
            ++backslashes;
            continue;
        }
        // Before a quote each backslash is doubled and one more escapes the quote: two backslashes
        // and a quote become five backslashes and a quote.
        quoted.append(c == '"' ? backslashes * 2 + 1 : backslashes, '\\');
        backslashes = 0;
        quoted += c;
    }
    quoted.append(backslashes * 2, '\\');
    return quoted + "\"";
}

std::pair<bool, std::string> Variable(const std::string& name) {
    const DWORD length = GetEnvironmentVariableA(name.c_str(), nullptr, 0);
    // The length counts the terminating zero, so a variable set to an empty value gives 1 and an
    // absent one gives 0.
    if (length == 0) return {false, {}};
    std::vector<char> value(length, '\0');
    GetEnvironmentVariableA(name.c_str(), value.data(), length);
    return {true, value.data()};
}

}  // namespace

ProgramRun RunProgram(const std::string& program, const std::vector<std::string>& arguments,
                      const EnvironmentChanges& environment) {
    ProgramRun run;
    SECURITY_ATTRIBUTES inherited{sizeof inherited, nullptr, TRUE};
    HANDLE read_end = nullptr, write_end = nullptr;
    if (!CreatePipe(&read_end, &write_end, &inherited, 0)) return run;
    UniqueHandleOf reading(read_end), writing(write_end);
    SetHandleInformation(read_end, HANDLE_FLAG_INHERIT, 0);

    std::string command = Quoted(program);
    for (const std::string& argument : arguments) command += " " + Quoted(argument);
    STARTUPINFOA startup{};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdInput = GetStdHandle(STD_INPUT_HANDLE);
    startup.hStdOutput = write_end;
    startup.hStdError = write_end;
    PROCESS_INFORMATION process{};
    BOOL started;
    {
        const ScopedEnvironment scoped(environment);  // the child inherits it
        started = CreateProcessA(nullptr, command.data(), nullptr, nullptr, TRUE, 0, nullptr, nullptr, &startup,
                                 &process);
    }
    writing.reset();  // only the child writes now: the read ends when it does
    if (!started) return run;
    const UniqueHandleOf process_handle(process.hProcess), thread_handle(process.hThread);

    char buffer[4096];
    DWORD count = 0;
    while (ReadFile(read_end, buffer, sizeof buffer, &count, nullptr) && count > 0) run.output.append(buffer, count);
    // The pipe can end before the process does, and the exit code is final only after this wait.
    WaitForSingleObject(process.hProcess, INFINITE);
    DWORD code = 0;
    if (GetExitCodeProcess(process.hProcess, &code)) run.exit_code = static_cast<int>(code);
    return run;
}

ScopedEnvironment::ScopedEnvironment(const EnvironmentChanges& changes) {
    for (const auto& [name, value] : changes) {
        saved_.push_back({name, Variable(name)});
        SetEnvironmentVariableA(name.c_str(), value.c_str());
    }
}

ScopedEnvironment::~ScopedEnvironment() {
    for (auto it = saved_.rbegin(); it != saved_.rend(); ++it) {
        // A null value removes a variable that was not set before.
        SetEnvironmentVariableA(it->first.c_str(), it->second.first ? it->second.second.c_str() : nullptr);
    }
}

}  // namespace vellis::testing
