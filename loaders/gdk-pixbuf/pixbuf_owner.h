// The loader's owner of a GdkPixbuf reference.
#pragma once

#include <gdk-pixbuf/gdk-pixbuf.h>

#include "base/unique_handle.h"

namespace vellis::pixbuf {

using PixbufOwner = UniqueHandle<GdkPixbuf*, CallOnClose<g_object_unref>>;

}  // namespace vellis::pixbuf
