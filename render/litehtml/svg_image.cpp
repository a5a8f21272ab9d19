/*
 * Recognises SVG markup by its first bytes, works out the size it takes on a page and draws it
 * through the librsvg functions that LoadedSvgLibrary hands out. FromBytes parses the bytes into a
 * handle, sets the handle's resolution and builds the picture, whose constructor works out the
 * size once. Draw then renders that same handle into whatever rectangle it is given. Without the
 * library, or with markup it cannot parse, FromBytes gives null and no picture exists to be drawn.
 */
#include "render/litehtml/svg_image.h"

#include <cctype>

#include "render/litehtml/engine_startup.h"
#include "render/litehtml/svg_library.h"

namespace vellis::native {
namespace {

constexpr double kScreenDpi = 96.0;
// The size browsers give a replaced element that has none of its own.
constexpr double kDefaultWidth = 300;
constexpr double kDefaultHeight = 150;
constexpr std::size_t kSniffedBytes = 4096;

// A length in pixels, or nothing for a percentage (which needs a viewport).
bool PixelsOf(const RsvgLength& length, double& pixels) {
    // em and ex count as a fixed 16 and 8 pixels, without looking at any font. The others go
    // through the inch: 72pt, 6pc and 2.54cm each give 96 pixels.
    switch (length.unit) {
        case RSVG_UNIT_PERCENT:
            return false;
        case RSVG_UNIT_IN:
            pixels = length.length * kScreenDpi;
            break;
        case RSVG_UNIT_CM:
            pixels = length.length * kScreenDpi / 2.54;
            break;
        case RSVG_UNIT_MM:
            pixels = length.length * kScreenDpi / 25.4;
            break;
        case RSVG_UNIT_PT:
            pixels = length.length * kScreenDpi / 72;
            break;
        case RSVG_UNIT_PC:
            pixels = length.length * kScreenDpi / 6;
            break;
        case RSVG_UNIT_EM:
            pixels = length.length * 16;
            break;
        case RSVG_UNIT_EX:
            pixels = length.length * 8;
            break;
        default:
            pixels = length.length;
            break;
    }
    // A length of zero or less counts as none, so that SizeOf turns to the viewBox or the default
    // size.
    return pixels > 0;
}

SvgSize SizeOf(const SvgLibrary& rsvg, RsvgHandle* handle) {
    gboolean has_width = FALSE, has_height = FALSE, has_viewbox = FALSE;
    RsvgLength width_length{}, height_length{};
    RsvgRectangle viewbox{};
    rsvg.get_intrinsic_dimensions(handle, &has_width, &width_length, &has_height, &height_length, &has_viewbox,
                                         &viewbox);
    double width = 0, height = 0;
    const bool fixed_width = has_width && PixelsOf(width_length, width);
    const bool fixed_height = has_height && PixelsOf(height_length, height);
    const bool ratio = has_viewbox && viewbox.width > 0 && viewbox.height > 0;
    SvgSize size;
    if (fixed_width && fixed_height) {
        size.width = width;
        size.height = height;
    } else if (fixed_width && ratio) {
        size.width = width;
        // A width of 200 with a viewBox of 100 x 50 gives a height of 200 * 50 / 100 = 100.
        size.height = width * viewbox.height / viewbox.width;
    } else if (fixed_height && ratio) {
        size.width = height * viewbox.width / viewbox.height;
        size.height = height;
    } else if (ratio) {
        size.width = viewbox.width;
        size.height = viewbox.height;
        size.ratio_only = true;
    } else {
        // Without a usable viewBox each side falls back by itself: a width of 40 alone gives 40 x
        // 150.
        size.width = fixed_width ? width : kDefaultWidth;
        size.height = fixed_height ? height : kDefaultHeight;
    }
    return size;
}

}  // namespace

bool LooksLikeSvg(std::string_view bytes) {
    // Bounds the search: an <svg> tag that starts after these bytes is not found.
    bytes = bytes.substr(0, kSniffedBytes);
    if (bytes.substr(0, 3) == "\xEF\xBB\xBF") bytes.remove_prefix(3);
    std::size_t i = 0;
    while (i < bytes.size()) {
        while (i < bytes.size() && std::isspace(static_cast<unsigned char>(bytes[i]))) ++i;
        if (i >= bytes.size() || bytes[i] != '<') return false;
        const std::string_view rest = bytes.substr(i);
        // The character after the name is looked at too, so that a longer name such as <svgfoo> is
        // not taken for <svg>.
        if (rest.substr(0, 4) == "<svg" && rest.size() > 4 &&
            (std::isspace(static_cast<unsigned char>(rest[4])) || rest[4] == '>' || rest[4] == '/')) {
            return true;
        }
        // An XML declaration, a processing instruction, a comment or a doctype.
        const char* end = rest.substr(0, 4) == "<!--" ? "-->" : ">";
        if (rest.substr(0, 2) != "<?" && rest.substr(0, 2) != "<!") return false;
        const std::size_t close = rest.find(end);
        if (close == std::string_view::npos) return false;
        // close counts from rest, which starts at i, so the sum lands just behind the end mark.
        i += close + std::char_traits<char>::length(end);
    }
    return false;
}

// The size is read from handle_, as the parameter has been moved from by then; this needs handle_
// to be declared before size_.
SvgPicture::SvgPicture(const SvgLibrary& rsvg, GObjectOwner<RsvgHandle> handle)
    : rsvg_(rsvg), handle_(std::move(handle)), size_(SizeOf(rsvg, handle_.get())) {}

std::unique_ptr<SvgPicture> SvgPicture::FromBytes(std::string_view bytes) {
    const SvgLibrary* rsvg = LoadedSvgLibrary();
    if (rsvg == nullptr) return nullptr;
    GError* error = nullptr;
    GObjectOwner<RsvgHandle> handle(
        rsvg->new_from_data(reinterpret_cast<const guint8*>(bytes.data()), bytes.size(), &error));
    // Owned before the return below, so that a failed parse releases its error too.
    ErrorOwner owned_error(error);
    if (!handle) return nullptr;
    // The same resolution PixelsOf counts with, so that lengths in inches or points inside the
    // picture agree with its outer size.
    rsvg->set_dpi(handle.get(), kScreenDpi);
    return std::unique_ptr<SvgPicture>(new SvgPicture(*rsvg, std::move(handle)));
}

void SvgPicture::Draw(cairo_t* cr, double x, double y, double width, double height) const {
    if (width <= 0 || height <= 0) return;
    const RsvgRectangle viewport{x, y, width, height};
    GError* error = nullptr;
    // The picture's text is drawn with cairo's shared fonts.
    const std::lock_guard<std::mutex> lock(SharedTextLock());
    rsvg_.render_document(handle_.get(), cr, &viewport, &error);
    ErrorOwner owned_error(error);
}

}  // namespace vellis::native
