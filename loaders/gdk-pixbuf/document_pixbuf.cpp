/*
 * Turns a document's bytes into a pixbuf in one pass on the calling thread. While the picture is
 * requested, a callback receives the laid-out page's size, asks the viewer for its size and
 * answers how many rows to draw. The finished bitmap is then copied into RGB order and, if a size
 * was wanted, scaled to it. A per-thread counter turns away a call made while another is still
 * running.
 */
#include "loaders/gdk-pixbuf/document_pixbuf.h"

#include <cmath>
#include <cstring>
#include <optional>

#include "loaders/gdk-pixbuf/document_start.h"
#include "loaders/gdk-pixbuf/page_fit.h"
#include "platform/local_memory.h"
#include "plugin/picture_requests.h"
#include "plugin/request_options.h"
#include "render/dib_layout.h"

namespace vellis::pixbuf {
namespace {

// Documents being rendered by this loader on the calling thread.
thread_local int t_rendering = 0;

// Counts up for one scope, so every return and every exception counts down again. A copy would
// count down twice for one count up, hence none is allowed.
class RenderingMark {
public:
    RenderingMark() { ++t_rendering; }
    ~RenderingMark() { --t_rendering; }
    RenderingMark(const RenderingMark&) = delete;
    RenderingMark& operator=(const RenderingMark&) = delete;
};

Failure NoMemoryFor(PixelSize size) { return {FailureReason::OutOfMemory, "for a picture of " + DescribeSize(size)}; }

// The picture's bottom-up blue-green-red rows as top-down RGB.
Result<GObjectOwner<GdkPixbuf>> PixbufFromDib(const DibPicture& picture) {
    const platform::LocalBlockLock header_lock(picture.header_block.get());
    const platform::LocalBlockLock pixel_lock(picture.pixel_block.get());
    if (!header_lock.bytes() || !pixel_lock.bytes()) {
        return Failure{FailureReason::Internal, "a picture block cannot be locked"};
    }
    BitmapInfoHeader header;
    // Copied out rather than cast, so the block's alignment does not matter.
    std::memcpy(&header, header_lock.bytes(), sizeof header);
    const PixelSize size{header.biWidth, header.biHeight};
    const std::size_t stride = *DibStride(size.width);

    GObjectOwner<GdkPixbuf> pixbuf(gdk_pixbuf_new(GDK_COLORSPACE_RGB, FALSE, 8, size.width, size.height));
    if (!pixbuf) return NoMemoryFor(size);
    guchar* out = gdk_pixbuf_get_pixels(pixbuf.get());
    // The pixbuf may pad its rows, so each row's start is computed from its own stride, not from
    // width * 3.
    const int out_stride = gdk_pixbuf_get_rowstride(pixbuf.get());
    const auto* in = static_cast<const uint8_t*>(pixel_lock.bytes());
    for (int32_t y = 0; y < size.height; ++y) {
        // The last stored row is the top one: with a height of 3, y = 0 reads row 2 and y = 2
        // reads row 0.
        const uint8_t* source = in + static_cast<std::size_t>(size.height - 1 - y) * stride;
        guchar* target = out + static_cast<std::size_t>(y) * out_stride;
        for (int32_t x = 0; x < size.width; ++x, source += 3, target += 3) {
            target[0] = source[2];
            target[1] = source[1];
            target[2] = source[0];
        }
    }
    return pixbuf;
}

// The drawn rows scaled into the wanted size; rows below the page take the
// colour of its bottom-left pixel.
Result<GObjectOwner<GdkPixbuf>> FitPixbuf(GObjectOwner<GdkPixbuf> drawn, const PageFit& fit, PixelSize wanted) {
    const int width = gdk_pixbuf_get_width(drawn.get());
    const int height = gdk_pixbuf_get_height(drawn.get());
    if (width == wanted.width && height == wanted.height) return drawn;

    GObjectOwner<GdkPixbuf> fitted(gdk_pixbuf_new(GDK_COLORSPACE_RGB, FALSE, 8, wanted.width, wanted.height));
    if (!fitted) return NoMemoryFor(wanted);
    int filled_height = wanted.height;
    if (fit.padded) {
        const guchar* corner = gdk_pixbuf_read_pixels(drawn.get()) +
                               static_cast<std::size_t>(height - 1) * gdk_pixbuf_get_rowstride(drawn.get());
        // The fill colour is packed as red, green, blue, alpha from the high byte down: a corner
        // of 255, 128, 0 gives 0xFF8000FF.
        gdk_pixbuf_fill(fitted.get(), (guint32{corner[0]} << 24) | (guint32{corner[1]} << 16) |
                                          (guint32{corner[2]} << 8) | 0xFFu);
        // 100 drawn rows at a scale of 0.5 fill 50. The clamp keeps at least one row and never
        // runs past the pixbuf's end.
        filled_height = std::clamp(static_cast<int>(std::lround(height * fit.scale_y)), 1, wanted.height);
    }
    // Writes only the top filled_height rows, so the fill above must come first and stays visible
    // beneath them.
    gdk_pixbuf_scale(drawn.get(), fitted.get(), 0, 0, wanted.width, filled_height, 0, 0, fit.scale_x, fit.scale_y,
                     GDK_INTERP_BILINEAR);
    return fitted;
}

}  // namespace

Result<GObjectOwner<GdkPixbuf>> RenderDocumentPixbuf(std::string_view bytes, const WantedSize& wanted) {
    // Tested before the mark below is set, which would otherwise make every call refuse itself.
    if (t_rendering > 0) {
        return Failure{FailureReason::MalformedDocument, "it would be drawn as an image inside another document"};
    }
    const RenderingMark rendering;

    // Both are set by the callback during the request and read after it; without `wanted` they
    // stay empty and the page is returned unscaled.
    std::optional<PixelSize> target;
    std::optional<PageFit> fit;
    const PageRows rows = [&](PixelSize page) -> Result<int32_t> {
        if (!wanted) return page.height;
        target = wanted(page);
        if (target->width <= 0 || target->height <= 0) {
            return Failure{FailureReason::Cancelled, "the viewer wants no picture of " + DescribeSize(page)};
        }
        fit = FitPage(page, *target);
        return fit->rows;
    };
    const bool html = KindOfDocument(bytes) == DocumentKind::Html;
    // The request takes no kind argument, so the kind has to be set just before it.
    if (Status kind = SetNextRequestOptions(html ? "as=html" : "as=markdown"); !kind.ok()) return kind.failure();
    const PictureSource source{bytes.data(), static_cast<intptr_t>(bytes.size()), 1};
    const Result<DibPicture> picture = RequestPagePicture(source, rows);
    if (!picture.ok()) return picture.failure();

    Result<GObjectOwner<GdkPixbuf>> drawn = PixbufFromDib(*picture);
    if (!drawn.ok() || !fit) return drawn;
    return FitPixbuf(std::move(*drawn), *fit, *target);
}

}  // namespace vellis::pixbuf
