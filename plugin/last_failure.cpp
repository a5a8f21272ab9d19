#include "plugin/last_failure.h"

#include "base/text_helpers.h"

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
    CopyTerminated(outcome.ok() ? std::string() : Describe(outcome.failure()), record.message,
                   static_cast<int>(sizeof record.message));
}

int CopyLastFailure(char* buffer, int buffer_length) {
    const ThreadRecord& record = Record();
    CopyTerminated(record.message, buffer, buffer_length);
    return record.reason;
}

}  // namespace vellis
