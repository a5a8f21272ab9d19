// A batch's progress on standard error: a bar of the documents done while
// standard error is a terminal, nothing otherwise; failures are printed
// either way, above the bar. Safe to use from several threads.
#pragma once

#include <cstddef>
#include <string>

#include "tools/vellis/workers.h"

namespace vellis::cli {

class BatchProgress {
public:
    // `show_bar`: false keeps the bar away even on a terminal.
    BatchProgress(std::size_t total, bool show_bar);
    ~BatchProgress();
    BatchProgress(const BatchProgress&) = delete;
    BatchProgress& operator=(const BatchProgress&) = delete;

    // One document done; a failed one prints its message first.
    void Done(bool ok, const std::string& failure_message);

private:
    void DrawBar();
    void ClearBar();

    WorkerLock lock_;
    const bool enabled_;
    const std::size_t total_;
    std::size_t done_ = 0;
    std::size_t failed_ = 0;
    bool shown_ = false;
};

}  // namespace vellis::cli
