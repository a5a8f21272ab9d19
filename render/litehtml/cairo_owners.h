// Owners for cairo handles: each releases its handle when it goes away.
#pragma once

#include <cairo.h>

#include "base/unique_handle.h"

namespace vellis::native {

using CairoContext = UniqueHandle<cairo_t*, CallOnClose<cairo_destroy>>;
using CairoSurface = UniqueHandle<cairo_surface_t*, CallOnClose<cairo_surface_destroy>>;
using CairoPattern = UniqueHandle<cairo_pattern_t*, CallOnClose<cairo_pattern_destroy>>;
using CairoFontOptions = UniqueHandle<cairo_font_options_t*, CallOnClose<cairo_font_options_destroy>>;

// Restores the context's state (clip, source, transformation) on leaving a scope.
class CairoSavedState {
public:
    explicit CairoSavedState(cairo_t* cr) : cr_(cr) { cairo_save(cr_); }
    ~CairoSavedState() { cairo_restore(cr_); }
    CairoSavedState(const CairoSavedState&) = delete;
    CairoSavedState& operator=(const CairoSavedState&) = delete;

private:
    cairo_t* cr_;
};

}  // namespace vellis::native
