/*
 * Makes tiny test images and turns bytes into data URIs, so the tests need no image files of their
 * own. The PNG and JPEG writers each fill an in-memory picture with one colour and save it to the
 * given path, reporting success as a bool, while the GIF is returned as bytes for the caller to
 * store. The base64 encoder takes bytes from any of these once read back. Nothing is shared
 * between calls.
 */
#include "tests/native/image_fixtures.h"

#include <cairo.h>
#include <gdk-pixbuf/gdk-pixbuf.h>

#include "render/litehtml/cairo_owners.h"
#include "render/litehtml/gobject_owners.h"

namespace vellis::testing {

bool WriteSolidPng(const std::filesystem::path& path, int width, int height, std::uint8_t red, std::uint8_t green,
                   std::uint8_t blue) {
    native::CairoSurface surface(cairo_image_surface_create(CAIRO_FORMAT_RGB24, width, height));
    native::CairoContext cr(cairo_create(surface.get()));
    // Cairo takes channels from 0 to 1, so 255 maps to exactly 1.0 and comes back as a full
    // channel.
    cairo_set_source_rgb(cr.get(), red / 255.0, green / 255.0, blue / 255.0);
    cairo_paint(cr.get());
    // The context goes first, so nothing is still drawing into the surface when it is written.
    cr.reset();
    return cairo_surface_write_to_png(surface.get(), path.c_str()) == CAIRO_STATUS_SUCCESS;
}

bool WriteSolidJpeg(const std::filesystem::path& path, int width, int height, std::uint8_t red, std::uint8_t green,
                    std::uint8_t blue) {
    native::GObjectOwner<GdkPixbuf> pixbuf(gdk_pixbuf_new(GDK_COLORSPACE_RGB, FALSE, 8, width, height));
    if (!pixbuf) return false;
    // The fill colour is packed as 0xRRGGBBAA: pure red gives 0xFF0000FF. Widening to guint32
    // before the shift keeps a red of 128 or more from overflowing int.
    gdk_pixbuf_fill(pixbuf.get(), (guint32{red} << 24) | (guint32{green} << 16) | (guint32{blue} << 8) | 0xFF);
    GError* error = nullptr;
    const bool saved = gdk_pixbuf_save(pixbuf.get(), path.c_str(), "jpeg", &error, "quality", "100", nullptr);
    native::ErrorOwner owned_error(error);
    return saved;
}

std::string RedPixelGif() {
    // Header, a two-colour palette (red, black), one image of one pixel whose
    // LZW codes are clear, colour 0, end; then the trailer.
    static constexpr unsigned char kBytes[] = {
        'G', 'I', 'F', '8', '9', 'a', 1, 0, 1, 0, 0x80, 0, 0, 0xFF, 0, 0, 0, 0, 0,
        0x2C, 0, 0, 0, 0, 1, 0, 1, 0, 0, 2, 2, 0x44, 0x01, 0, 0x3B};
    // The length is passed because the bytes contain zeros; a plain C string would end at the
    // first one.
    return std::string(reinterpret_cast<const char*>(kBytes), sizeof(kBytes));
}

std::string DataUri(const std::string& type, const std::string& png_bytes) {
    static constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string encoded;
    std::size_t i = 0;
    // Comparing i + 2 with the size, rather than i with size - 2, keeps input shorter than two
    // bytes from wrapping below zero.
    for (; i + 2 < png_bytes.size(); i += 3) {
        // The casts stop bytes from 0x80 up from sign-extending over their neighbours where char
        // is signed.
        const unsigned v = (static_cast<unsigned char>(png_bytes[i]) << 16) |
                           (static_cast<unsigned char>(png_bytes[i + 1]) << 8) |
                           static_cast<unsigned char>(png_bytes[i + 2]);
        encoded += kAlphabet[(v >> 18) & 63];
        encoded += kAlphabet[(v >> 12) & 63];
        encoded += kAlphabet[(v >> 6) & 63];
        encoded += kAlphabet[v & 63];
    }
    const std::size_t rest = png_bytes.size() - i;
    if (rest > 0) {
        // One or two bytes are left; missing bits count as zero and '=' fills the group to four.
        // "M" gives "TQ==" and "Ma" gives "TWE=".
        unsigned v = static_cast<unsigned char>(png_bytes[i]) << 16;
        if (rest == 2) v |= static_cast<unsigned char>(png_bytes[i + 1]) << 8;
        encoded += kAlphabet[(v >> 18) & 63];
        encoded += kAlphabet[(v >> 12) & 63];
        encoded += rest == 2 ? kAlphabet[(v >> 6) & 63] : '=';
        encoded += '=';
    }
    return "data:" + type + ";base64," + encoded;
}

}  // namespace vellis::testing
