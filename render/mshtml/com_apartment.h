// A single-threaded COM apartment entered for the lifetime of the guard, on
// the thread that made it. The guard remembers CoInitialize's result and
// leaves the apartment only when that call succeeded (S_OK, or S_FALSE when
// the thread already was in one), never after RPC_E_CHANGED_MODE.
#pragma once

#include <windows.h>

#include <memory>

namespace vellis::mshtml {

class ScopedComApartment {
public:
    ScopedComApartment();
    ~ScopedComApartment();
    ScopedComApartment(const ScopedComApartment&) = delete;
    ScopedComApartment& operator=(const ScopedComApartment&) = delete;

    HRESULT result() const { return result_; }
    bool entered() const { return SUCCEEDED(result_); }

private:
    HRESULT result_;
};

// Shared by a document and the parts obtained from it, so that the apartment
// is left only after the last of their references is released. Null when the
// engine entered no apartment of its own.
using ApartmentHold = std::shared_ptr<const ScopedComApartment>;

}  // namespace vellis::mshtml
