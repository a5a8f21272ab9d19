/*
 * Holds one process-wide mutex, created at first use, for as long as a SharedFontsLock object
 * lives.
 */
#include "render/litehtml/shared_fonts.h"

namespace vellis::native {
namespace {

std::recursive_mutex& SharedFontsMutex() {
    static std::recursive_mutex mutex;
    return mutex;
}

}  // namespace

SharedFontsLock::SharedFontsLock() : hold_(SharedFontsMutex()) {}

}  // namespace vellis::native
