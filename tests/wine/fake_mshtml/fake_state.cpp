#include "fake_state.h"

#include <atomic>
#include <deque>
#include <mutex>

#include "fake_control.h"

namespace fake {
namespace {

// Test code: these counters and records are process-wide on purpose, so that
// the tests can read them through the control exports.
std::mutex state_mutex;
// The latest calls only: a host that asks for thousands of pictures would
// otherwise see the log grow by a kilobyte a picture, and take it for the
// module's.
constexpr std::size_t kLoggedCalls = 4096;
std::deque<std::string> call_log;
std::string joined_log;
std::string next_directives;
std::string loaded_bytes;
std::wstring loaded_path;
std::atomic<long> live_references{0};
std::atomic<long> dispatched_messages{0};

}  // namespace

void Record(const std::string& line) {
    std::lock_guard<std::mutex> lock(state_mutex);
    if (call_log.size() == kLoggedCalls) call_log.pop_front();
    call_log.push_back(line);
}

void AddLiveReference() { ++live_references; }
void RemoveLiveReference() { --live_references; }

Script ScriptForNewDocument() {
    std::lock_guard<std::mutex> lock(state_mutex);
    Script script;
    ApplyDirectives(next_directives, script);
    // Programs that the tests start cannot be given directives through the
    // control exports: they read them from their environment.
    char from_environment[512] = {};
    const DWORD length = GetEnvironmentVariableA("FAKE_MSHTML_DIRECTIVES", from_environment, sizeof from_environment);
    if (length > 0 && length < sizeof from_environment) ApplyDirectives(from_environment, script);
    return script;
}

void RecordLoadedBytes(const std::string& bytes) {
    std::lock_guard<std::mutex> lock(state_mutex);
    loaded_bytes = bytes;
}

void RecordLoadedPath(const std::wstring& path) {
    std::lock_guard<std::mutex> lock(state_mutex);
    loaded_path = path;
}

void CountDispatchedMessage() { ++dispatched_messages; }

}  // namespace fake

using namespace fake;

extern "C" {

void FakeReset() {
    std::lock_guard<std::mutex> lock(state_mutex);
    call_log.clear();
    next_directives.clear();
    loaded_bytes.clear();
    loaded_path.clear();
    dispatched_messages = 0;
}

void FakeSetDirectives(const char* directives) {
    std::lock_guard<std::mutex> lock(state_mutex);
    next_directives = directives ? directives : "";
}

const char* FakeCallLog() {
    std::lock_guard<std::mutex> lock(state_mutex);
    joined_log.clear();
    for (const std::string& line : call_log) joined_log += line + "\n";
    return joined_log.c_str();
}

long FakeLiveReferences() { return live_references; }

long FakeDispatchedMessages() { return dispatched_messages; }

const char* FakeLastLoadBytes(int* length) {
    std::lock_guard<std::mutex> lock(state_mutex);
    if (length) *length = static_cast<int>(loaded_bytes.size());
    return loaded_bytes.data();
}

const wchar_t* FakeLastLoadPath() {
    std::lock_guard<std::mutex> lock(state_mutex);
    return loaded_path.c_str();
}

}  // extern "C"
