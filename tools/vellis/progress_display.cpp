/*
 * Draws a spinner on one line of standard error, redrawn in place by carriage returns. The
 * callback is static, so the object's address travels as the user value and leads back to Show;
 * the object must outlive the request that holds it.
 */
#include "tools/vellis/progress_display.h"

#include <unistd.h>

#include <cstdio>

namespace vellis::cli {

ProgressDisplay::ProgressDisplay(bool wanted) : enabled_(wanted && isatty(fileno(stderr)) != 0) {}

ProgressDisplay::~ProgressDisplay() { Clear(); }

ProgressCallback ProgressDisplay::callback() const { return &ProgressDisplay::OnProgress; }

int VELLIS_CALL ProgressDisplay::OnProgress(int step, int total, intptr_t user_value) {
    reinterpret_cast<ProgressDisplay*>(user_value)->Show(step, total);
    return 0;
}

void ProgressDisplay::Show(int step, int total) {
    if (!enabled_) return;
    if (total > 0 && step >= total) {
        Clear();
        return;
    }
    static const char kSpinner[] = "|/-\\";
    std::fprintf(stderr, "\rloading document %c", kSpinner[polls_++ % 4]);
    std::fflush(stderr);
    shown_ = true;
}

void ProgressDisplay::Clear() {
    if (!shown_) return;
    // The spaces must cover all 18 characters of "loading document " and its spinner; a longer
    // text needs more of them.
    std::fprintf(stderr, "\r                  \r");
    std::fflush(stderr);
    shown_ = false;
}

}  // namespace vellis::cli
