// Words in the faces browsers draw them in. litehtml measures and draws
// every word in its element's font and builds a line from that font's
// metrics alone, so that a line of Chinese text, whose face reaches higher
// and lower than the page's Latin face, kept the Latin line's height (18
// pixels at 16, where browsers give 24). After the page is parsed, the words
// of each run of an element's text that the text layer draws in another
// font (TextRenderer::FontsOfPieces: a fallback face, and line metrics
// that take it in) are replaced by words that measure, draw and line up in
// that font; a line holding one grows to it, as long as the element's
// line-height is normal.
#pragma once

#include <litehtml/litehtml.h>

#include "render/litehtml/text_renderer.h"

namespace vellis::native {

void GiveWordsTheirFaces(const litehtml::element::ptr& root, TextRenderer& text);

}  // namespace vellis::native
