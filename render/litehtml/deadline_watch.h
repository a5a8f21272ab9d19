// Ending litehtml's own loops at the request's deadline. litehtml has the
// container make every element and measure every word while it parses, and
// draws every word through it, but has no way to be stopped: the container's
// callbacks ask the watch, which throws DeadlinePassed once the deadline has
// passed. The document catches it where it called into litehtml and drops
// what litehtml had built. litehtml's HTML parser, its style matching and
// its layout make no callbacks and run to their end.
#pragma once

#include "base/deadline.h"

namespace vellis::native {

struct DeadlinePassed {};

class DeadlineWatch {
public:
    void Watch(const Deadline& deadline) {
        deadline_ = deadline;
        calls_ = 0;
    }

    // Reads the clock on every 64th call only: the callbacks come by the
    // hundred thousand.
    void Check() {
        if ((++calls_ & 63u) == 0 && deadline_.Passed()) throw DeadlinePassed{};
    }

    bool Passed() const { return deadline_.Passed(); }

private:
    Deadline deadline_;
    unsigned calls_ = 0;
};

}  // namespace vellis::native
