#include "plugin/last_failure.h"

#include <algorithm>
#include <cstring>

namespace vellis {
namespace {

// Plain bytes, so that the per-thread record needs no destructor: one that
// does would keep the module from unloading while the thread lives.
struct ThreadRecord {
    int reason;
    char message[4096];
};

ThreadRecord& Record() {
    thread_local ThreadRecord record{0, {}};
    return record;
}

}  // namespace

void RecordRequestOutcome(const Status& outcome) {
    ThreadRecord& record = Record();
    record.reason = static_cast<int>(outcome.reason());
    const std::string message = outcome.ok() ? std::string() : Describe(outcome.failure());
    const std::size_t count = std::min(message.size(), sizeof record.message - 1);
    std::memcpy(record.message, message.data(), count);
    record.message[count] = '\0';
}

int CopyLastFailure(char* buffer, int buffer_length) {
    const ThreadRecord& record = Record();
    if (buffer != nullptr && buffer_length >= 1) {
        const std::size_t count = std::min(std::strlen(record.message), static_cast<std::size_t>(buffer_length - 1));
        std::memcpy(buffer, record.message, count);
        buffer[count] = '\0';
    }
    return record.reason;
}

}  // namespace vellis
