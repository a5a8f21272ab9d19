// Owners for GLib-object handles (pango, gdk-pixbuf) and pango font descriptions.
#pragma once

#include <glib-object.h>
#include <pango/pango.h>

#include <memory>

namespace vellis::native {

struct GObjectUnref {
    void operator()(gpointer object) const noexcept { g_object_unref(object); }
};

template <typename T>
using GObjectOwner = std::unique_ptr<T, GObjectUnref>;

struct PangoFontDescriptionFree {
    void operator()(PangoFontDescription* description) const noexcept { pango_font_description_free(description); }
};
using FontDescriptionOwner = std::unique_ptr<PangoFontDescription, PangoFontDescriptionFree>;

struct PangoFontMetricsUnref {
    void operator()(PangoFontMetrics* metrics) const noexcept { pango_font_metrics_unref(metrics); }
};
using FontMetricsOwner = std::unique_ptr<PangoFontMetrics, PangoFontMetricsUnref>;

struct GErrorFree {
    void operator()(GError* error) const noexcept { g_error_free(error); }
};
using ErrorOwner = std::unique_ptr<GError, GErrorFree>;

}  // namespace vellis::native
