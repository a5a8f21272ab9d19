// The one owner of the code base: a move-only holder of one handle (a pointer,
// a platform handle, a COM reference or a small record of the values its
// cleanup needs), closed by Closer when it is replaced or goes away. The empty
// value T{} is never closed. Several owners in one scope are released in the
// reverse order of their declaration, which is the order of acquisition.
#pragma once

#include <cstddef>
#include <utility>

namespace vellis {

template <typename T, typename Closer>
class UniqueHandle {
public:
    UniqueHandle() = default;
    UniqueHandle(std::nullptr_t) {}  // NOLINT: empty, as `return nullptr;` reads
    explicit UniqueHandle(T value) : value_(value) {}
    ~UniqueHandle() { reset(); }

    UniqueHandle(UniqueHandle&& other) noexcept : value_(other.release()) {}
    UniqueHandle& operator=(UniqueHandle&& other) noexcept {
        if (this != &other) reset(other.release());
        return *this;
    }
    UniqueHandle(const UniqueHandle&) = delete;
    UniqueHandle& operator=(const UniqueHandle&) = delete;

    const T& get() const { return value_; }
    // For handles that are pointers (COM references among them).
    T operator->() const { return value_; }
    explicit operator bool() const { return !(value_ == T{}); }

    // Gives the handle up without closing it.
    T release() { return std::exchange(value_, T{}); }

    void reset(T value = T{}) {
        T old = std::exchange(value_, value);
        if (!(old == T{})) Closer{}(old);
    }

    // For functions that hand a new handle out through a pointer: closes what
    // is held first, so nothing is overwritten unreleased.
    T* put() {
        reset();
        return &value_;
    }

private:
    T value_{};
};

// A closer that calls one function with the handle, for the usual one-line
// owners: UniqueHandle<cairo_t*, CallOnClose<cairo_destroy>>.
template <auto Function>
struct CallOnClose {
    template <typename T>
    void operator()(T value) const noexcept {
        Function(value);
    }
};

// A closer for counted references that release themselves, as COM
// interfaces do: UniqueHandle<IStream*, CallRelease>.
struct CallRelease {
    template <typename Interface>
    void operator()(Interface* object) const noexcept {
        object->Release();
    }
};

}  // namespace vellis
