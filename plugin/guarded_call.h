// Keeps every exception inside the plug-in: an export runs its body through
// GuardedCall and answers `on_exception` if anything escapes.
#pragma once

#include <utility>

namespace vellis {

template <typename Body>
int GuardedCall(int on_exception, Body&& body) noexcept {
    try {
        return std::forward<Body>(body)();
    } catch (...) {
        return on_exception;
    }
}

}  // namespace vellis
