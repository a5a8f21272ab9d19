/*
 * Scales a picture with GdkPixbuf and saves it as a PNG that carries the input's URI and
 * modification time as text entries. The pixels come from `picture` alone; the input file is
 * consulted only for those two entries. Owner objects hold the pixbufs, GLib strings and error, so
 * each early return releases them.
 */
#include <gdk-pixbuf/gdk-pixbuf.h>
#include <sys/stat.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "base/gobject_owner.h"
#include "base/unique_handle.h"
#include "tools/vellis/thumbnail_file.h"

namespace vellis::cli {
namespace {

using GlibText = UniqueHandle<gchar*, CallOnClose<g_free>>;
using ErrorOwner = UniqueHandle<GError*, CallOnClose<g_error_free>>;

// The file: URI of the input, from its absolute path.
std::string InputUri(const std::string& input_path) {
    // g_filename_to_uri accepts only absolute paths, so a relative one is first resolved against
    // the current folder.
    const GlibText absolute(g_canonicalize_filename(input_path.c_str(), nullptr));
    const GlibText uri(g_filename_to_uri(absolute.get(), nullptr, nullptr));
    return uri ? uri.get() : std::string();
}

}  // namespace

bool WriteThumbnail(const DibRows& picture, int32_t size, const std::string& input_path, const std::string& output,
                    std::string& error) {
    struct stat input{};
    if (stat(input_path.c_str(), &input) != 0) {
        error = "cannot read " + input_path;
        return false;
    }
    const std::string uri = InputUri(input_path);
    const std::string mtime = std::to_string(static_cast<long long>(input.st_mtime));

    // The picture's rows, scaled so that the longer side is `size`.
    const GObjectOwner<GdkPixbuf> page(gdk_pixbuf_new(GDK_COLORSPACE_RGB, FALSE, 8, picture.width(), picture.height()));
    // gdk_pixbuf_new returns null when memory runs out; copying and scaling are then skipped, and
    // the test of `thumbnail` below reports it.
    if (page) {
        std::vector<uint8_t> scratch;
        guchar* pixels = gdk_pixbuf_get_pixels(page.get());
        for (int32_t y = 0; y < picture.height(); ++y) {
            // Copied row by row because GdkPixbuf may pad its rows: the stride can exceed the 3
            // bytes per pixel that are filled.
            std::memcpy(pixels + static_cast<std::size_t>(y) * gdk_pixbuf_get_rowstride(page.get()),
                        picture.Row(y, PixelOrder::Rgb, scratch), static_cast<std::size_t>(picture.width()) * 3);
        }
    }
    const double scale = static_cast<double>(size) / std::max(picture.width(), picture.height());
    // The lower limit keeps a thin picture from vanishing: 2000 x 3 at size 128 has scale 0.064,
    // so its height rounds to 0 and is raised to 1.
    const int width = std::clamp(static_cast<int>(std::lround(picture.width() * scale)), 1, size);
    const int height = std::clamp(static_cast<int>(std::lround(picture.height() * scale)), 1, size);
    const GObjectOwner<GdkPixbuf> thumbnail(
        page ? gdk_pixbuf_scale_simple(page.get(), width, height, GDK_INTERP_BILINEAR) : nullptr);
    if (!thumbnail) {
        error = "out of memory for a thumbnail of " + std::to_string(width) + " x " + std::to_string(height) + " pixels";
        return false;
    }
    ErrorOwner failure;
    // The text entries are key and value pairs, and the final nullptr ends the list, so new pairs
    // go before it.
    if (!gdk_pixbuf_save(thumbnail.get(), output.c_str(), "png", failure.put(), "tEXt::Thumb::URI", uri.c_str(),
                         "tEXt::Thumb::MTime", mtime.c_str(), "tEXt::Software", "vellis", nullptr)) {
        error = "cannot write " + output + (failure ? std::string(": ") + failure->message : std::string());
        return false;
    }
    return true;
}

}  // namespace vellis::cli
