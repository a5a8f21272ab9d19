// The loader module's two entry points, fill_info and fill_vtable, and the
// loading calls gdk-pixbuf makes through the vtable. Incremental loading
// collects the bytes and renders once, when the last has arrived.
#define GDK_PIXBUF_ENABLE_BACKEND
#include <gdk-pixbuf/gdk-pixbuf-io.h>
#undef GDK_PIXBUF_ENABLE_BACKEND

#include <cstdio>
#include <memory>
#include <optional>
#include <string>

#include "base/guarded_call.h"
#include "loaders/gdk-pixbuf/document_pixbuf.h"
#include "loaders/gdk-pixbuf/loader_errors.h"
#include "loaders/gdk-pixbuf/loader_format.h"
#include "render/document_loading.h"
#include "settings/plugin_settings.h"

using namespace vellis;
using namespace vellis::pixbuf;

namespace {

const Failure kDocumentTooLarge{FailureReason::FileUnreadable,
                                "a document of more than " + std::to_string(kLargestDocumentBytes >> 20) + " MB"};

// One incremental load: the viewer's callbacks and the bytes so far.
struct LoadContext {
    GdkPixbufModuleSizeFunc size_func;
    GdkPixbufModulePreparedFunc prepared_func;
    GdkPixbufModuleUpdatedFunc updated_func;
    gpointer user_data;
    std::string bytes;
    // Why a write was refused: gdk-pixbuf still ends the load, which then
    // renders nothing.
    std::optional<Failure> refused;
};

gpointer BeginLoad(GdkPixbufModuleSizeFunc size_func, GdkPixbufModulePreparedFunc prepared_func,
                   GdkPixbufModuleUpdatedFunc updated_func, gpointer user_data, GError** error) {
    return GuardedLoaderCall<gpointer>(error, nullptr, [&]() -> gpointer {
        return new LoadContext{size_func, prepared_func, updated_func, user_data, {}, {}};
    });
}

gboolean LoadIncrement(gpointer context, const guchar* buffer, guint size, GError** error) {
    return GuardedLoaderCall<gboolean>(error, FALSE, [&]() -> gboolean {
        auto* load = static_cast<LoadContext*>(context);
        if (size > kLargestDocumentBytes - load->bytes.size()) load->refused = kDocumentTooLarge;
        if (load->refused) {
            SetLoaderError(error, *load->refused);
            return FALSE;
        }
        load->bytes.append(reinterpret_cast<const char*>(buffer), size);
        return TRUE;
    });
}

// Renders the collected bytes at the size the viewer asks for once it has
// been told the page's size, and hands the picture over whole.
gboolean StopLoad(gpointer context, GError** error) {
    const std::unique_ptr<LoadContext> load(static_cast<LoadContext*>(context));
    return GuardedLoaderCall<gboolean>(error, FALSE, [&]() -> gboolean {
        if (load->refused) {
            SetLoaderError(error, *load->refused);
            return FALSE;
        }
        const WantedSize wanted = [&](PixelSize page) {
            int width = page.width;
            int height = page.height;
            if (load->size_func) load->size_func(&width, &height, load->user_data);
            return PixelSize{width, height};
        };
        const Result<GObjectOwner<GdkPixbuf>> pixbuf = RenderDocumentPixbuf(load->bytes, wanted);
        if (!pixbuf.ok()) {
            SetLoaderError(error, pixbuf.failure());
            return FALSE;
        }
        GdkPixbuf* picture = pixbuf->get();
        if (load->prepared_func) load->prepared_func(picture, nullptr, load->user_data);
        if (load->updated_func) {
            load->updated_func(picture, 0, 0, gdk_pixbuf_get_width(picture), gdk_pixbuf_get_height(picture),
                               load->user_data);
        }
        return TRUE;
    });
}

// Whole-file loading: the whole page, as no size is asked for.
GdkPixbuf* LoadFile(FILE* file, GError** error) {
    return GuardedLoaderCall<GdkPixbuf*>(error, nullptr, [&]() -> GdkPixbuf* {
        std::string bytes;
        char buffer[65536];
        std::size_t got;
        while ((got = std::fread(buffer, 1, sizeof buffer, file)) > 0) {
            if (got > kLargestDocumentBytes - bytes.size()) {
                SetLoaderError(error, kDocumentTooLarge);
                return nullptr;
            }
            bytes.append(buffer, got);
        }
        if (std::ferror(file)) {
            SetLoaderError(error, {FailureReason::FileUnreadable, {}});
            return nullptr;
        }
        Result<GObjectOwner<GdkPixbuf>> pixbuf = RenderDocumentPixbuf(bytes, {});
        if (!pixbuf.ok()) {
            SetLoaderError(error, pixbuf.failure());
            return nullptr;
        }
        return pixbuf->release();
    });
}

// gdk-pixbuf keeps pointers into the format for as long as the process
// runs: the texts live here, made once from the settings.
struct FormatTexts {
    LoaderFormat format;
    std::vector<gchar*> mime_types;
    std::vector<gchar*> extensions;
    std::vector<GdkPixbufModulePattern> signatures;
};

const FormatTexts& Texts() {
    static FormatTexts* texts = [] {
        auto* made = new FormatTexts;
        made->format = FormatFor(Settings().markdown_extensions, Settings().html_extensions);
        for (std::string& type : made->format.mime_types) made->mime_types.push_back(type.data());
        made->mime_types.push_back(nullptr);
        for (std::string& extension : made->format.extensions) made->extensions.push_back(extension.data());
        made->extensions.push_back(nullptr);
        for (const SignaturePattern& pattern : made->format.signatures) {
            made->signatures.push_back({const_cast<char*>(pattern.prefix), const_cast<char*>(pattern.mask),
                                        pattern.relevance});
        }
        made->signatures.push_back({nullptr, nullptr, 0});
        return made;
    }();
    return *texts;
}

}  // namespace

extern "C" {

G_MODULE_EXPORT void fill_vtable(GdkPixbufModule* module) {
    module->load = LoadFile;
    module->begin_load = BeginLoad;
    module->stop_load = StopLoad;
    module->load_increment = LoadIncrement;
}

G_MODULE_EXPORT void fill_info(GdkPixbufFormat* info) {
    static gchar name[] = "vellis";
    static gchar description[] = "Markdown and HTML documents";
    static gchar license[] = "";
    // Lists that take no file, where the settings' lists cannot be made.
    static GdkPixbufModulePattern no_signatures[] = {{nullptr, nullptr, 0}};
    static gchar* no_names[] = {nullptr};
    info->name = name;
    info->signature = no_signatures;
    info->description = description;
    info->mime_types = no_names;
    info->extensions = no_names;
    info->flags = GDK_PIXBUF_FORMAT_THREADSAFE;
    info->license = license;
    GuardedCall(0, [&] {
        const FormatTexts& texts = Texts();
        info->signature = const_cast<GdkPixbufModulePattern*>(texts.signatures.data());
        info->mime_types = const_cast<gchar**>(texts.mime_types.data());
        info->extensions = const_cast<gchar**>(texts.extensions.data());
        return 0;
    });
}

}  // extern "C"
