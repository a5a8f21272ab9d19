// The owner of a GLib object reference (pango, gdk-pixbuf, librsvg), for the
// code of every layer that holds one; only code built on GLib includes it.
#pragma once

#include <glib-object.h>

#include "base/unique_handle.h"

namespace vellis {

template <typename T>
using GObjectOwner = UniqueHandle<T*, CallOnClose<g_object_unref>>;

}  // namespace vellis
