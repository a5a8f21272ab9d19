// Owners for GLib-object handles (pango, gdk-pixbuf) and the other GLib and
// pango values the engine holds.
#pragma once

#include <pango/pango.h>

#include "base/gobject_owner.h"
#include "base/unique_handle.h"

namespace vellis::native {

using vellis::GObjectOwner;

using FontDescriptionOwner = UniqueHandle<PangoFontDescription*, CallOnClose<pango_font_description_free>>;
using FontMetricsOwner = UniqueHandle<PangoFontMetrics*, CallOnClose<pango_font_metrics_unref>>;
using LayoutIterOwner = UniqueHandle<PangoLayoutIter*, CallOnClose<pango_layout_iter_free>>;
using AttrListOwner = UniqueHandle<PangoAttrList*, CallOnClose<pango_attr_list_unref>>;
using GlyphStringOwner = UniqueHandle<PangoGlyphString*, CallOnClose<pango_glyph_string_free>>;
// The list pango_itemize gives, with its items.
inline void FreeItemList(GList* items) { g_list_free_full(items, reinterpret_cast<GDestroyNotify>(pango_item_free)); }
using ItemListOwner = UniqueHandle<GList*, CallOnClose<FreeItemList>>;
using ErrorOwner = UniqueHandle<GError*, CallOnClose<g_error_free>>;
// Memory that GLib allocated for us.
using GlibMemory = UniqueHandle<gpointer, CallOnClose<g_free>>;

}  // namespace vellis::native
