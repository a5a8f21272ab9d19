// The moment a request's time is up. Work that can take long asks between its
// steps whether the moment has passed and then stops; nothing is interrupted
// from outside.
#pragma once

#include <chrono>

namespace vellis {

class Deadline {
public:
    using Clock = std::chrono::steady_clock;

    // A deadline that never passes.
    Deadline() = default;
    static Deadline After(std::chrono::milliseconds budget) { return Deadline(Clock::now() + budget); }

    bool Passed() const { return limited_ && Clock::now() >= moment_; }

private:
    explicit Deadline(Clock::time_point moment) : moment_(moment), limited_(true) {}

    Clock::time_point moment_{};
    bool limited_ = false;
};

}  // namespace vellis
