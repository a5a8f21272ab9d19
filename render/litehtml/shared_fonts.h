// cairo 1.16 shares its fonts between all the threads of a process, whatever
// font map or context asked for them: a FreeType face and a scaled font with
// its glyph cache for each font file and size. They are not safe to use from
// two threads at once: drawing on eight threads ends within seconds in a
// crash inside FreeType or in cairo's assertion that no glyph cache is in use
// while a scaled font goes (cairo_scaled_font_destroy: cache_frozen). Each
// document's fonts are its own to pango, but not to cairo, and the shared
// ones cannot be had per thread through pango's font maps. So every use of
// fonts (making one, measuring, shaping or drawing text, an SVG picture
// drawn with its text, letting fonts go) holds the one lock below; the rest
// of a request (parsing, layout, the other drawing) runs alongside other
// threads' requests.
#pragma once

#include <mutex>

namespace vellis::native {

class SharedFontsLock {
public:
    SharedFontsLock();
    SharedFontsLock(const SharedFontsLock&) = delete;
    SharedFontsLock& operator=(const SharedFontsLock&) = delete;

private:
    // Recursive: text drawing measures the text it decorates.
    std::lock_guard<std::recursive_mutex> hold_;
};

}  // namespace vellis::native
