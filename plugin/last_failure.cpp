#include "plugin/last_failure.h"

#include <algorithm>
#include <cstring>

namespace vellis {
namespace {

Failure& ThreadRecord() {
    thread_local Failure record{FailureReason::None, {}};
    return record;
}

}  // namespace

void RecordRequestOutcome(const Status& outcome) {
    ThreadRecord() = outcome.ok() ? Failure{FailureReason::None, {}} : outcome.failure();
}

const Failure& LastFailure() { return ThreadRecord(); }

int CopyLastFailure(char* buffer, int buffer_length) {
    const Failure& failure = LastFailure();
    if (buffer != nullptr && buffer_length >= 1) {
        const std::string message = failure.reason == FailureReason::None ? std::string() : Describe(failure);
        const std::size_t count = std::min(message.size(), static_cast<std::size_t>(buffer_length - 1));
        std::memcpy(buffer, message.data(), count);
        buffer[count] = '\0';
    }
    return static_cast<int>(failure.reason);
}

}  // namespace vellis
