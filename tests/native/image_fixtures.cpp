#include "tests/native/image_fixtures.h"

#include <cairo.h>

#include "render/litehtml/cairo_owners.h"

namespace vellis::testing {

bool WriteSolidPng(const std::filesystem::path& path, int width, int height, std::uint8_t red, std::uint8_t green,
                   std::uint8_t blue) {
    native::CairoSurface surface(cairo_image_surface_create(CAIRO_FORMAT_RGB24, width, height));
    native::CairoContext cr(cairo_create(surface.get()));
    cairo_set_source_rgb(cr.get(), red / 255.0, green / 255.0, blue / 255.0);
    cairo_paint(cr.get());
    cr.reset();
    return cairo_surface_write_to_png(surface.get(), path.c_str()) == CAIRO_STATUS_SUCCESS;
}

std::string PngDataUri(const std::string& png_bytes) {
    static constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string encoded;
    std::size_t i = 0;
    for (; i + 2 < png_bytes.size(); i += 3) {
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
        unsigned v = static_cast<unsigned char>(png_bytes[i]) << 16;
        if (rest == 2) v |= static_cast<unsigned char>(png_bytes[i + 1]) << 8;
        encoded += kAlphabet[(v >> 18) & 63];
        encoded += kAlphabet[(v >> 12) & 63];
        encoded += rest == 2 ? kAlphabet[(v >> 6) & 63] : '=';
        encoded += '=';
    }
    return "data:image/png;base64," + encoded;
}

}  // namespace vellis::testing
