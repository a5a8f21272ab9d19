// Failures as the viewer receives them: a GError in GDK_PIXBUF_ERROR whose
// message is the failure's description, and a guard at every entry point of
// the loader that turns anything unexpected into one.
#pragma once

#include <gdk-pixbuf/gdk-pixbuf.h>

#include <new>
#include <utility>

#include "base/failure.h"
#include "base/guarded_call.h"

namespace vellis::pixbuf {

// The GdkPixbufError code for a reason.
GdkPixbufError PixbufErrorCode(FailureReason reason);

// Sets `error` (which may be null) to the failure.
void SetLoaderError(GError** error, const Failure& failure);

// Runs `body`, which answers a result of type R; when it throws, `error` is
// set and `on_exception` answered. The caller's floating-point environment
// is kept, as at every export.
template <typename R, typename Body>
R GuardedLoaderCall(GError** error, R on_exception, Body&& body) noexcept {
    const FloatingPointEnvironmentGuard floating_point;
    try {
        return std::forward<Body>(body)();
    } catch (const std::bad_alloc&) {
        SetLoaderError(error, {FailureReason::OutOfMemory, {}});
    } catch (...) {
        SetLoaderError(error, {FailureReason::Internal, "the loader failed unexpectedly"});
    }
    return on_exception;
}

}  // namespace vellis::pixbuf
