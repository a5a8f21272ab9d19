/*
 * Creates, on first use, a font map for each thread and the objects that documents share: the text
 * lock, a style context for each mode and the resolver of font families. The shared ones are
 * function statics on the heap that are never deleted, so they still serve threads and documents
 * that end late in the process.
 */
#include "render/litehtml/engine_startup.h"

#include <pango/pangocairo.h>

#include <string>
#include <vector>

#include "render/litehtml/master_stylesheet.h"

namespace vellis::native {
namespace {

std::vector<std::string> ListInstalledFamilies(PangoFontMap* font_map) {
    PangoFontFamily** families = nullptr;
    int count = 0;
    pango_font_map_list_families(font_map, &families, &count);
    // Only the array is the caller's to free; the families belong to the font map, so their names
    // are copied.
    const GlibMemory owned(families);
    std::vector<std::string> names;
    names.reserve(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i) names.emplace_back(pango_font_family_get_name(families[i]));
    return names;
}

// The family fontconfig draws "monospace" text in.
std::string MonospaceFamily(PangoFontMap* font_map) {
    const GObjectOwner<PangoContext> context(pango_font_map_create_context(font_map));
    const FontDescriptionOwner request(pango_font_description_from_string("monospace"));
    // Loading the font makes fontconfig choose a real one, whose description then names its
    // family.
    const GObjectOwner<PangoFont> font(pango_font_map_load_font(font_map, context.get(), request.get()));
    if (!font) return {};
    const FontDescriptionOwner found(pango_font_describe(font.get()));
    const char* family = found ? pango_font_description_get_family(found.get()) : nullptr;
    return family != nullptr ? family : "";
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
    // No lock is taken here: InstalledFontFamilies gets here with the text lock held, and a thread
    // cannot lock a std::mutex twice.
    thread_local ThreadMap held;
    return GObjectOwner<PangoFontMap>(PANGO_FONT_MAP(g_object_ref(held.map.get())));
}

std::mutex& SharedTextLock() {
    static std::mutex* const lock = new std::mutex;  // used until the last thread ends
    return *lock;
}

litehtml::context& SharedStyleContext(DocumentMode mode) {
    // Initialised once even when threads ask at the same time, and left to
    // the process's end: documents hold their rules.
    const auto made = [](DocumentMode sheet) {
        auto* context = new litehtml::context;
        context->load_master_stylesheet(MasterStyleSheet(sheet).c_str());
        return context;
    };
    // The first call parses both sheets, whichever mode it asks for.
    static litehtml::context* const standards = made(DocumentMode::Standards);
    static litehtml::context* const quirks = made(DocumentMode::Quirks);
    return *(mode == DocumentMode::Quirks ? quirks : standards);
}

const FontFamilyResolver& InstalledFontFamilies() {
    // The list is read once, so families installed later are not seen until the process starts
    // again.
    static const FontFamilyResolver* const families = [] {
        const GObjectOwner<PangoFontMap> font_map = ThreadFontMap();
        return new FontFamilyResolver(ListInstalledFamilies(font_map.get()), MonospaceFamily(font_map.get()));
    }();
    return *families;
}

}  // namespace vellis::native
