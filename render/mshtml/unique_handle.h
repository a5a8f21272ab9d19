// A move-only owner of one platform handle, closed by Closer when it is
// replaced or goes out of scope. A null handle is never closed.
#pragma once

#include <utility>

namespace vellis::mshtml {

template <typename T, typename Closer>
class UniqueHandle {
public:
    UniqueHandle() = default;
    explicit UniqueHandle(T value) : value_(value) {}
    ~UniqueHandle() { reset(); }

    UniqueHandle(UniqueHandle&& other) noexcept : value_(other.release()) {}
    UniqueHandle& operator=(UniqueHandle&& other) noexcept {
        if (this != &other) reset(other.release());
        return *this;
    }
    UniqueHandle(const UniqueHandle&) = delete;
    UniqueHandle& operator=(const UniqueHandle&) = delete;

    T get() const { return value_; }
    explicit operator bool() const { return value_ != T{}; }

    // Gives the handle up without closing it.
    T release() { return std::exchange(value_, T{}); }

    void reset(T value = T{}) {
        T old = std::exchange(value_, value);
        if (old != T{}) Closer{}(old);
    }

private:
    T value_{};
};

}  // namespace vellis::mshtml
