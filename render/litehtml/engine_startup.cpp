#include "render/litehtml/engine_startup.h"

#include <pango/pangocairo.h>

#include <string>
#include <vector>

#include "render/litehtml/master_stylesheet.h"

namespace vellis::native {
namespace {

std::vector<std::string> ListInstalledFamilies() {
    const GObjectOwner<PangoFontMap> font_map = ThreadFontMap();
    PangoFontFamily** families = nullptr;
    int count = 0;
    pango_font_map_list_families(font_map.get(), &families, &count);
    const GlibMemory owned(families);
    std::vector<std::string> names;
    names.reserve(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i) names.emplace_back(pango_font_family_get_name(families[i]));
    return names;
}

}  // namespace

GObjectOwner<PangoFontMap> ThreadFontMap() {
    struct ThreadMap {
        GObjectOwner<PangoFontMap> map{pango_cairo_font_map_new()};
        ~ThreadMap() {
            const std::lock_guard<std::mutex> lock(SharedTextLock());
            map.reset();
        }
    };
    thread_local ThreadMap held;
    return GObjectOwner<PangoFontMap>(PANGO_FONT_MAP(g_object_ref(held.map.get())));
}

std::mutex& SharedTextLock() {
    static std::mutex* const lock = new std::mutex;  // used until the last thread ends
    return *lock;
}

litehtml::context& SharedStyleContext() {
    // Initialised once even when threads ask at the same time.
    static litehtml::context* const context = [] {
        auto* made = new litehtml::context;  // left to the process's end: documents hold its rules
        made->load_master_stylesheet(MasterStyleSheet());
        return made;
    }();
    return *context;
}

const FontFamilyResolver& InstalledFontFamilies() {
    static const FontFamilyResolver* const families = new FontFamilyResolver(ListInstalledFamilies());
    return *families;
}

}  // namespace vellis::native
