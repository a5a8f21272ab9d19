#include "plugin/request_options.h"

#include <cstring>

namespace vellis {
namespace {

// Plain bytes, so that the per-thread record needs no destructor: one that
// does would keep the module from unloading while the thread lives.
struct KeptOptions {
    char text[16384];
};

KeptOptions& Kept() {
    thread_local KeptOptions kept{{}};
    return kept;
}

}  // namespace

Status SetNextRequestOptions(const char* options) {
    KeptOptions& kept = Kept();
    kept.text[0] = '\0';
    if (options == nullptr || *options == '\0') return {};
    const std::size_t length = std::strlen(options);
    if (length >= sizeof kept.text) {
        return Status(FailureReason::Internal,
                      "options longer than " + std::to_string(sizeof kept.text - 1) + " characters");
    }
    RequestSettings trial = RequestSettingsFrom(Settings());
    if (Status taken = ApplyRequestOptions(options, trial); !taken.ok()) return taken;
    std::memcpy(kept.text, options, length + 1);
    return {};
}

RequestSettings TakeRequestSettings() {
    KeptOptions& kept = Kept();
    RequestSettings settings = RequestSettingsFrom(Settings());
    // Checked when they were kept; the record they apply to may have changed
    // since, but the options do not depend on it.
    (void)ApplyRequestOptions(kept.text, settings);
    kept.text[0] = '\0';
    return settings;
}

}  // namespace vellis
