// A progress indicator on standard error while the plug-in waits for a
// document, shown only when asked for and standard error is a terminal.
#pragma once

#include <cstdint>

#include "base/host_interface.h"

namespace vellis::cli {

class ProgressDisplay {
public:
    explicit ProgressDisplay(bool wanted);
    ~ProgressDisplay();
    ProgressDisplay(const ProgressDisplay&) = delete;
    ProgressDisplay& operator=(const ProgressDisplay&) = delete;

    // The callback and its user value to pass to GetPicture.
    ProgressCallback callback() const;
    intptr_t user_value() { return reinterpret_cast<intptr_t>(this); }

private:
    static int VELLIS_CALL OnProgress(int step, int total, intptr_t user_value);
    void Show(int step, int total);
    void Clear();

    bool enabled_;
    unsigned polls_ = 0;
    bool shown_ = false;
};

}  // namespace vellis::cli
