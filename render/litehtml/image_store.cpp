/*
 * Turns the bytes of a picture into a LoadedImage and keeps the result for as long as the store
 * lives. Bytes come from a local file, a data URI or markup handed in earlier; a test for SVG
 * decides between librsvg and gdk-pixbuf, whose pixels are then copied into a cairo surface.
 * Lookups share one map of results, where a null entry stands for a failed load. Inline markup
 * must be added first, since the key given back then is what finds it.
 */
#include "render/litehtml/image_store.h"

#include <gdk-pixbuf/gdk-pixbuf.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <optional>

#include "platform/whole_file.h"
#include "render/litehtml/data_uri.h"
#include "render/litehtml/gobject_owners.h"

namespace vellis::native {
namespace {

// Larger files are not taken for images.
constexpr std::size_t kMaxImageFileBytes = std::size_t{256} << 20;
// The largest edge of an SVG tile; larger ones are drawn smaller and scaled.
constexpr double kMaxTileEdge = 8192;
// Starts the keys of inline SVG markup; other keys start "file" or "data".
constexpr std::string_view kInlineSvgPrefix = "inline-svg:";

// Pictures larger than this are not decoded: a cairo surface holds no more
// than 32,767 pixels a side, and one of 2^27 pixels (a photograph of 130
// megapixels) already takes 512 MiB.
constexpr int kMaxImageEdge = 32767;
constexpr std::int64_t kMaxImagePixels = std::int64_t{1} << 27;

// Told the picture's size before the loader makes room for its pixels: a size
// of 0 x 0 asks it to make none and stop.
void RefuseLargePictures(GdkPixbufLoader* loader, int width, int height, gpointer) {
    // The limit itself is allowed: 16384 x 8192 is exactly 2^27 pixels and passes, while 16384 x
    // 8193 is refused although both edges are within bounds.
    if (width > kMaxImageEdge || height > kMaxImageEdge ||
        std::int64_t{width} * std::int64_t{height} > kMaxImagePixels) {
        gdk_pixbuf_loader_set_size(loader, 0, 0);
    }
}

// Feeds all the bytes to a loader in one write. Closing follows even a failed write, because
// gdk-pixbuf wants a loader closed before its last reference goes, and a truncated picture may be
// reported only there.
GObjectOwner<GdkPixbuf> PixbufFromBytes(const std::string& bytes) {
    GObjectOwner<GdkPixbufLoader> loader(gdk_pixbuf_loader_new());
    g_signal_connect(loader.get(), "size-prepared", G_CALLBACK(RefuseLargePictures), nullptr);
    GError* error = nullptr;
    const bool written =
        gdk_pixbuf_loader_write(loader.get(), reinterpret_cast<const guchar*>(bytes.data()), bytes.size(), &error);
    ErrorOwner write_error(error);
    error = nullptr;
    const bool closed = gdk_pixbuf_loader_close(loader.get(), &error);
    ErrorOwner close_error(error);
    if (!written || !closed) return nullptr;
    GdkPixbuf* pixbuf = gdk_pixbuf_loader_get_pixbuf(loader.get());
    if (pixbuf == nullptr) return nullptr;
    // The loader owns its pixbuf and goes at the end of this function, so the caller needs a
    // reference of its own.
    return GObjectOwner<GdkPixbuf>(GDK_PIXBUF(g_object_ref(pixbuf)));
}

// Copies the pixbuf's RGB(A) bytes into a premultiplied ARGB32 surface.
std::unique_ptr<LoadedImage> ImageFromPixbuf(GdkPixbuf* pixbuf) {
    // A null pixbuf, from a failed decode, ends here as a null image. The copy below reads one
    // byte per sample in red, green, blue order, so other layouts are turned away.
    if (pixbuf == nullptr || gdk_pixbuf_get_colorspace(pixbuf) != GDK_COLORSPACE_RGB ||
        gdk_pixbuf_get_bits_per_sample(pixbuf) != 8) {
        return nullptr;
    }
    const int width = gdk_pixbuf_get_width(pixbuf);
    const int height = gdk_pixbuf_get_height(pixbuf);
    const int channels = gdk_pixbuf_get_n_channels(pixbuf);
    const bool alpha = gdk_pixbuf_get_has_alpha(pixbuf);
    if (width <= 0 || height <= 0 || channels < (alpha ? 4 : 3)) return nullptr;

    auto image = std::make_unique<LoadedImage>();
    image->surface.reset(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height));
    if (cairo_surface_status(image->surface.get()) != CAIRO_STATUS_SUCCESS) return nullptr;
    image->width = width;
    image->height = height;

    // Cairo asks for a flush before its pixels are touched directly, and for the mark_dirty after
    // the loop so that it drops anything cached from them.
    cairo_surface_flush(image->surface.get());
    unsigned char* out = cairo_image_surface_get_data(image->surface.get());
    const int out_stride = cairo_image_surface_get_stride(image->surface.get());
    const guchar* in = gdk_pixbuf_read_pixels(pixbuf);
    const int in_stride = gdk_pixbuf_get_rowstride(pixbuf);
    for (int y = 0; y < height; ++y) {
        const guchar* source = in + static_cast<std::size_t>(y) * in_stride;
        auto* target = reinterpret_cast<std::uint32_t*>(out + static_cast<std::size_t>(y) * out_stride);
        for (int x = 0; x < width; ++x) {
            const guchar* pixel = source + static_cast<std::size_t>(x) * channels;
            const unsigned a = alpha ? pixel[3] : 255;
            // Adding 127 rounds to the nearest whole number: 3 at alpha 128 gives (384 + 127) /
            // 255 = 2, where plain division would give 1.
            auto premultiplied = [a](unsigned value) { return (value * a + 127) / 255; };
            target[x] = (a << 24) | (premultiplied(pixel[0]) << 16) | (premultiplied(pixel[1]) << 8) |
                        premultiplied(pixel[2]);
        }
    }
    cairo_surface_mark_dirty(image->surface.get());
    return image;
}

std::unique_ptr<LoadedImage> ImageFromSvg(std::string_view bytes) {
    std::unique_ptr<SvgPicture> svg = SvgPicture::FromBytes(bytes);
    if (!svg) return nullptr;
    auto image = std::make_unique<LoadedImage>();
    const SvgSize size = svg->size();
    // Part pixels round up, but an excess of up to 0.001 is taken for rounding noise: 100.0004
    // gives 100, 100.2 gives 101. A size of 0 becomes 1.
    image->width = std::max(1, static_cast<int>(std::ceil(size.width - 0.001)));
    image->height = std::max(1, static_cast<int>(std::ceil(size.height - 0.001)));
    image->ratio_only = size.ratio_only;
    image->svg = std::move(svg);
    return image;
}

std::unique_ptr<LoadedImage> ImageFromBytes(const std::string& bytes) {
    if (bytes.empty()) return nullptr;
    if (LooksLikeSvg(bytes)) return ImageFromSvg(bytes);
    return ImageFromPixbuf(PixbufFromBytes(bytes).get());
}

std::unique_ptr<LoadedImage> LoadImage(const ResourceLocation& location) {
    switch (location.kind) {
        case ResourceLocation::Kind::LocalFile: {
            const Result<std::string> bytes = platform::ReadWholeFile(location.target.c_str(), kMaxImageFileBytes);
            return bytes.ok() ? ImageFromBytes(*bytes) : nullptr;
        }
        case ResourceLocation::Kind::Embedded: {
            const std::optional<std::string> bytes = DecodeDataUri(location.target);
            return bytes ? ImageFromBytes(*bytes) : nullptr;
        }
        case ResourceLocation::Kind::Refused:
            break;
    }
    return nullptr;
}

}  // namespace

CairoSurface LoadedImage::TileOfSize(double tile_width, double tile_height) const {
    // A raster picture is not copied: the caller gets another reference to the stored surface, so
    // drawing into it would change the stored image.
    if (!svg) return CairoSurface(cairo_surface_reference(surface.get()));
    const int width = static_cast<int>(std::ceil(std::clamp(tile_width, 1.0, kMaxTileEdge)));
    const int height = static_cast<int>(std::ceil(std::clamp(tile_height, 1.0, kMaxTileEdge)));
    CairoSurface tile(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height));
    if (cairo_surface_status(tile.get()) != CAIRO_STATUS_SUCCESS) return nullptr;
    CairoContext cr(cairo_create(tile.get()));
    svg->Draw(cr.get(), 0, 0, width, height);
    return tile;
}

const std::string& ImageStore::AddInlineSvg(std::string markup) {
    // The same markup (the same page parsed again) keeps its key.
    const auto known = inline_svg_keys_.find(markup);
    if (known != inline_svg_keys_.end()) return known->second;
    // The count serves as the next number ("inline-svg:0", then "inline-svg:1") because entries
    // are only ever added; erasing one would let a later key repeat. The reference returned below
    // stays good, as map entries do not move.
    const std::string key = std::string(kInlineSvgPrefix) + std::to_string(inline_svg_.size());
    inline_svg_.emplace(key, markup);
    return inline_svg_keys_.emplace(std::move(markup), key).first->second;
}

const LoadedImage* ImageStore::FindInlineSvg(std::string_view key) {
    if (key.substr(0, kInlineSvgPrefix.size()) != kInlineSvgPrefix) return nullptr;
    const auto markup = inline_svg_.find(std::string(key));
    if (markup == inline_svg_.end()) return nullptr;
    auto found = images_.find(markup->first);
    if (found == images_.end()) found = images_.emplace(markup->first, ImageFromSvg(markup->second)).first;
    return found->second.get();
}

const LoadedImage* ImageStore::Find(const ResourceLocation& location) {
    if (location.kind == ResourceLocation::Kind::Refused) return nullptr;
    // The prefix keeps a path and a data URI with the same text apart in the map they share with
    // inline pictures.
    const std::string key = (location.kind == ResourceLocation::Kind::LocalFile ? "file\n" : "data\n") + location.target;
    auto found = images_.find(key);
    if (found == images_.end()) found = images_.emplace(key, LoadImage(location)).first;
    return found->second.get();
}

}  // namespace vellis::native
