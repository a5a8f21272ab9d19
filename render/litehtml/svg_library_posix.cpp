#include <dlfcn.h>

#include "render/litehtml/svg_library.h"

namespace vellis::native {
namespace {

// The name of the library that librsvg-2.0's development files link against.
constexpr const char kLibraryName[] = "librsvg-2.so.2";

template <typename Function>
bool Resolve(void* library, const char* name, Function& out) {
    out = reinterpret_cast<Function>(dlsym(library, name));
    return out != nullptr;
}

const SvgLibrary* Load() {
    // Never unloaded: its runtime keeps threads and thread-local state.
    void* library = dlopen(kLibraryName, RTLD_NOW | RTLD_LOCAL);
    if (library == nullptr) return nullptr;
    static SvgLibrary functions;
    if (!Resolve(library, "rsvg_handle_new_from_data", functions.new_from_data) ||
        !Resolve(library, "rsvg_handle_set_dpi", functions.set_dpi) ||
        !Resolve(library, "rsvg_handle_get_intrinsic_dimensions", functions.get_intrinsic_dimensions) ||
        !Resolve(library, "rsvg_handle_render_document", functions.render_document)) {
        return nullptr;
    }
    return &functions;
}

}  // namespace

const SvgLibrary* LoadedSvgLibrary() {
    static const SvgLibrary* const library = Load();
    return library;
}

}  // namespace vellis::native
