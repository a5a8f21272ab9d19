// Every export runs its body through GuardedCall: no exception leaves the
// plug-in (the export answers `on_exception` instead), and the caller's
// floating-point environment is as it was, whatever the engine changed.
#pragma once

#include <cfenv>
#include <utility>

namespace vellis {

class FloatingPointEnvironmentGuard {
public:
    FloatingPointEnvironmentGuard() { saved_ = std::fegetenv(&environment_) == 0; }
    ~FloatingPointEnvironmentGuard() {
        if (saved_) std::fesetenv(&environment_);
    }
    FloatingPointEnvironmentGuard(const FloatingPointEnvironmentGuard&) = delete;
    FloatingPointEnvironmentGuard& operator=(const FloatingPointEnvironmentGuard&) = delete;

private:
    std::fenv_t environment_;
    bool saved_;
};

template <typename Body>
int GuardedCall(int on_exception, Body&& body) noexcept {
    const FloatingPointEnvironmentGuard floating_point;
    try {
        return std::forward<Body>(body)();
    } catch (...) {
        return on_exception;
    }
}

}  // namespace vellis
