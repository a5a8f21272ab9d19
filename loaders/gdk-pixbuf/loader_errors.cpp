#include "loaders/gdk-pixbuf/loader_errors.h"

namespace vellis::pixbuf {

GdkPixbufError PixbufErrorCode(FailureReason reason) {
    switch (reason) {
        case FailureReason::UnsupportedKind:
            return GDK_PIXBUF_ERROR_UNKNOWN_TYPE;
        case FailureReason::PageTooLarge:
        case FailureReason::OutOfMemory:
            return GDK_PIXBUF_ERROR_INSUFFICIENT_MEMORY;
        case FailureReason::MalformedDocument:
            return GDK_PIXBUF_ERROR_CORRUPT_IMAGE;
        default:
            return GDK_PIXBUF_ERROR_FAILED;
    }
}

void SetLoaderError(GError** error, const Failure& failure) {
    // A viewer may hand an error that is already set; GLib refuses to
    // overwrite it, and the first one stays.
    if (error != nullptr && *error != nullptr) return;
    g_set_error_literal(error, GDK_PIXBUF_ERROR, PixbufErrorCode(failure.reason), Describe(failure).c_str());
}

}  // namespace vellis::pixbuf
