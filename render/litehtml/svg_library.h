// librsvg, loaded at the first SVG picture rather than with the module:
// with what only it brings (libxml2, ICU) it is the largest part of the
// module's libraries, milliseconds of loading and relocation that pages
// without SVG pictures, most of them, never use.
#pragma once

#include <librsvg/rsvg.h>

namespace vellis::native {

// The librsvg functions the engine calls.
struct SvgLibrary {
    decltype(&rsvg_handle_new_from_data) new_from_data = nullptr;
    decltype(&rsvg_handle_set_dpi) set_dpi = nullptr;
    decltype(&rsvg_handle_get_intrinsic_dimensions) get_intrinsic_dimensions = nullptr;
    decltype(&rsvg_handle_render_document) render_document = nullptr;
};

// Loaded on the first call (once, even when threads ask at the same time)
// and kept to the process's end; null when librsvg cannot be loaded, and
// then SVG pictures are unreadable.
const SvgLibrary* LoadedSvgLibrary();

}  // namespace vellis::native
