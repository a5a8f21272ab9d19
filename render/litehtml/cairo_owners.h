// Owners for cairo handles: each releases its handle when it goes away.
#pragma once

#include <cairo.h>

#include <memory>

namespace vellis::native {

template <typename T, void (*Release)(T*)>
struct HandleReleaser {
    void operator()(T* handle) const noexcept { Release(handle); }
};

using CairoContext = std::unique_ptr<cairo_t, HandleReleaser<cairo_t, cairo_destroy>>;
using CairoSurface = std::unique_ptr<cairo_surface_t, HandleReleaser<cairo_surface_t, cairo_surface_destroy>>;
using CairoPattern = std::unique_ptr<cairo_pattern_t, HandleReleaser<cairo_pattern_t, cairo_pattern_destroy>>;
using CairoFontOptions =
    std::unique_ptr<cairo_font_options_t, HandleReleaser<cairo_font_options_t, cairo_font_options_destroy>>;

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
