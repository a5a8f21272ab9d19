/*
 * Keeps a one-line bar on standard error by redrawing it after a carriage return. The constructor,
 * destructor and Done take the lock before they touch the counters or call DrawBar and ClearBar,
 * which take none themselves. A failure clears the bar, prints its own line and has the bar drawn
 * again below it.
 */
#include "tools/vellis/batch_progress.h"

#include <unistd.h>

#include <cstdio>

namespace vellis::cli {
namespace {

constexpr std::size_t kBarWidth = 30;

}  // namespace

BatchProgress::BatchProgress(std::size_t total, bool show_bar)
    : enabled_(show_bar && isatty(fileno(stderr)) != 0), total_(total) {
    const WorkerLockHeld held(lock_);
    DrawBar();
}

BatchProgress::~BatchProgress() {
    const WorkerLockHeld held(lock_);
    ClearBar();
}

void BatchProgress::Done(bool ok, const std::string& failure_message) {
    const WorkerLockHeld held(lock_);
    ++done_;
    if (!ok) {
        ++failed_;
        ClearBar();
        std::fprintf(stderr, "vellis: %s\n", failure_message.c_str());
    }
    DrawBar();
}

void BatchProgress::DrawBar() {
    if (!enabled_ || total_ == 0) return;
    // Rounds down: 7 of 20 documents give 7 * 30 / 20 = 10 marks, and the bar is full only when
    // all are done.
    const std::size_t filled = done_ * kBarWidth / total_;
    std::string bar(filled, '#');
    bar.resize(kBarWidth, '.');
    std::fprintf(stderr, "\r[%s] %zu/%zu", bar.c_str(), done_, total_);
    if (failed_ > 0) std::fprintf(stderr, ", %zu failed", failed_);
    std::fflush(stderr);
    shown_ = true;
}

void BatchProgress::ClearBar() {
    if (!shown_) return;
    std::fprintf(stderr, "\r%*s\r", static_cast<int>(kBarWidth + 40), "");
    std::fflush(stderr);
    shown_ = false;
}

}  // namespace vellis::cli
