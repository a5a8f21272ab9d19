// What every document of the process shares: made once, on first use, and
// only read after that, so that documents on several threads may use it at
// the same time. Nothing of one document reaches another through it.
#pragma once

#include <litehtml/litehtml.h>

#include <mutex>

#include "render/litehtml/document_mode.h"
#include "render/litehtml/font_families.h"
#include "render/litehtml/gobject_owners.h"

namespace vellis::native {

// litehtml's context with the master style sheet of the mode parsed into it.
// Documents only read it (litehtml applies the sheet's rules to each new
// page).
litehtml::context& SharedStyleContext(DocumentMode mode);

// The calling thread's pango font map, which keeps the fonts that fontconfig
// found for earlier requests of the thread (pango's font maps are made for
// one thread each); released under the text lock when the thread ends. A
// new reference.
GObjectOwner<PangoFontMap> ThreadFontMap();

// cairo 1.16 keeps one cache of glyphs for the whole process and may free a
// glyph of one thread's font while another thread uses it, and FreeType's
// faces behind them are shared too: everything that creates, shapes,
// measures, draws or releases text holds this lock, and so does the drawing
// of SVG pictures, whose text librsvg draws through pango and cairo.
std::mutex& SharedTextLock();

// The font families installed on the system, as fontconfig lists them, and
// the one it draws "monospace" text in. Asked with the text lock held (the
// first call loads a font).
const FontFamilyResolver& InstalledFontFamilies();

}  // namespace vellis::native
