#include "render/litehtml/pixel_canvas.h"

#include <algorithm>
#include <cstring>
#include <functional>
#include <thread>
#include <vector>

#include "platform/page_memory.h"
#include "render/dib_layout.h"
#include "render/litehtml/cairo_owners.h"

namespace vellis::native {

// One band of a read: the part of the page it keeps, and the larger part
// painted for it.
struct BandRead {
    PixelRect kept;
    PixelRect painted;
};

// The DIB lines that a read writes. Page rows map to lines, line 0 being the
// page's bottom row when the header says bottom-up; only the first `count`
// lines are written.
struct DibLines {
    unsigned char* bytes;
    std::size_t stride;
    bool bottom_up;
    int32_t header_rows;
    int32_t count;

    int32_t LineOf(int32_t page_row) const { return bottom_up ? header_rows - 1 - page_row : page_row; }
    bool Written(int32_t line) const { return line >= 0 && line < count; }
    unsigned char* Line(int32_t line) const { return bytes + static_cast<std::size_t>(line) * stride; }
    // The bytes of the written lines that page rows [top, top + height) take.
    std::size_t BytesOfRows(int32_t top, int32_t height, unsigned char*& first) const {
        const int32_t low = std::clamp(std::min(LineOf(top), LineOf(top + height - 1)), 0, count);
        const int32_t end = std::clamp(std::max(LineOf(top), LineOf(top + height - 1)) + 1, 0, count);
        first = Line(low);
        return end > low ? static_cast<std::size_t>(end - low) * stride : 0;
    }
};

namespace {

constexpr int kBytesPerPixel = 4;

// True where a 32-bit word's first byte in memory is its lowest.
bool LittleEndian() {
    const std::uint32_t one = 1;
    unsigned char first = 0;
    std::memcpy(&first, &one, 1);
    return first == 1;
}

// `count` pixels of a band row (words of 0x00RRGGBB) into DIB bytes (blue,
// green, red). Where words are stored lowest byte first, four pixels go out
// as three words whose bytes are the next twelve of the row, stored one by
// one (not through a buffer of their own, which the processor would read back
// at a stall); the rest byte by byte.
void ConvertRow(const std::uint32_t* in, int32_t count, unsigned char* out) {
    int32_t x = 0;
    if (LittleEndian()) {
        for (; x + 4 <= count; x += 4) {
            const std::uint32_t a = in[x], b = in[x + 1], c = in[x + 2], d = in[x + 3];
            const std::uint32_t first = (a & 0xFFFFFFu) | b << 24;
            const std::uint32_t second = (b >> 8 & 0xFFFFu) | c << 16;
            const std::uint32_t third = (c >> 16 & 0xFFu) | d << 8;
            unsigned char* twelve = out + 3 * static_cast<std::size_t>(x);
            std::memcpy(twelve, &first, 4);
            std::memcpy(twelve + 4, &second, 4);
            std::memcpy(twelve + 8, &third, 4);
        }
    }
    for (; x < count; ++x) {
        const std::uint32_t pixel = in[x];
        out[3 * x + 0] = static_cast<unsigned char>(pixel & 0xFF);
        out[3 * x + 1] = static_cast<unsigned char>((pixel >> 8) & 0xFF);
        out[3 * x + 2] = static_cast<unsigned char>((pixel >> 16) & 0xFF);
    }
}

// Rows [first, end) of the band `read` keeps, from the surface it was painted
// into, into their DIB lines. The rightmost band also writes what follows
// the bitmap's `columns` in each line: the padding, and all of a header wider
// than the bitmap.
void ConvertBandRows(const BandRead& read, const unsigned char* surface, int surface_stride, const DibLines& dib,
                     int32_t columns, bool rightmost, int32_t first, int32_t end) {
    const int32_t before = read.kept.x - read.painted.x;
    const int32_t above = read.kept.y - read.painted.y;
    const int32_t band_columns = std::max(0, std::min(read.kept.x + read.kept.width, columns) - read.kept.x);
    const std::size_t written = static_cast<std::size_t>(std::max(columns, 0)) * 3;
    for (int32_t y = first; y < end; ++y) {
        const int32_t line = dib.LineOf(read.kept.y + y);
        if (!dib.Written(line)) continue;
        const auto* row_in =
            reinterpret_cast<const std::uint32_t*>(surface + static_cast<std::size_t>(y + above) * surface_stride) +
            before;
        unsigned char* const line_out = dib.Line(line);
        ConvertRow(row_in, band_columns, line_out + static_cast<std::size_t>(read.kept.x) * 3);
        if (rightmost) std::memset(line_out + written, 0, dib.stride - written);
    }
}

// A band's rows are converted on a few threads (no more than the machine has
// processors): one core reads and writes memory at a fraction of what the
// machine can. Each takes at least this many rows, so that a thread is worth
// its start.
constexpr int32_t kConversionThreads = 4;
constexpr int32_t kLeastRowsOfAThread = 128;

int32_t ConversionThreads() {
    static const int32_t threads =
        std::clamp(static_cast<int32_t>(std::thread::hardware_concurrency()), 1, kConversionThreads);
    return threads;
}

// Calls convert(first, end) for parts of [0, count) that together cover it
// once, on up to ConversionThreads() threads (this one among them); what no
// thread can be started for is done here.
template <typename ConvertRows>
void ConvertInParts(int32_t count, const ConvertRows& convert) {
    const int32_t parts = std::clamp(count / kLeastRowsOfAThread, 1, ConversionThreads());
    std::vector<std::thread> helpers;
    int32_t first = 0;
    try {
        for (int32_t part = 1; part < parts; ++part) {
            const auto end = static_cast<int32_t>(int64_t{count} * part / parts);
            helpers.emplace_back([&convert, first, end] { convert(first, end); });
            first = end;
        }
    } catch (...) {
        // Fewer threads than asked: the rows left are converted here.
    }
    convert(first, count);
    for (std::thread& helper : helpers) helper.join();
}

// The conversion of one band's rows, on this thread or behind it. Behind
// it, one helper thread converts them (starting the helpers of its own that
// ConvertInParts takes, so that this thread need not) and then does `then`,
// while this thread goes on to paint the next band; where no helper can be
// started, the rows are converted here.
class BandConversion {
public:
    using Convert = std::function<void(int32_t first, int32_t end)>;

    BandConversion() = default;
    ~BandConversion() { Wait(); }
    BandConversion(const BandConversion&) = delete;
    BandConversion& operator=(const BandConversion&) = delete;

    // Waits for the conversion started before, then converts `count` rows
    // before returning.
    void Run(int32_t count, const Convert& convert) {
        Wait();
        ConvertInParts(count, convert);
    }

    // Waits for the conversion started before, then starts this one.
    void Start(int32_t count, Convert convert, std::function<void()> then) {
        Wait();
        convert_ = std::move(convert);
        then_ = std::move(then);
        try {
            helper_ = std::thread([this, count] {
                ConvertInParts(count, convert_);
                if (then_) then_();
            });
        } catch (...) {
            ConvertInParts(count, convert_);
        }
    }

    // Returns once the rows started are converted.
    void Wait() {
        if (helper_.joinable()) helper_.join();
    }

private:
    Convert convert_;
    std::function<void()> then_;
    std::thread helper_;
};

}  // namespace

std::optional<std::size_t> PixelBufferBytes(PixelSize size, std::uint64_t limit) {
    if (size.width <= 0 || size.height <= 0) return std::nullopt;
    const std::uint64_t row = std::uint64_t{static_cast<std::uint32_t>(size.width)} * kBytesPerPixel;
    if (row > limit / static_cast<std::uint32_t>(size.height)) return std::nullopt;
    const std::uint64_t bytes = row * static_cast<std::uint32_t>(size.height);
    if (bytes > limit || bytes > SIZE_MAX) return std::nullopt;
    return static_cast<std::size_t>(bytes);
}

PixelCanvas::PixelCanvas(int32_t band_extent)
    : band_extent_(std::clamp<int32_t>(band_extent, 1, kCairoSurfaceLimit)) {}

bool PixelCanvas::SelectNewBitmap(PixelSize size) {
    if (!AcceptsBitmap(size)) return false;
    size_ = size;
    selected_ = true;
    drawings_.clear();
    first_covers_ = false;
    return true;
}

bool PixelCanvas::AcceptsBitmap(PixelSize size) { return PixelBufferBytes(size, kMaxBufferBytes).has_value(); }

bool PixelCanvas::AddDrawing(BandPainter paint, Cover covers) {
    if (!selected_) return false;
    if (drawings_.empty()) first_covers_ = covers == Cover::Whole;
    drawings_.push_back(std::move(paint));
    return true;
}

PixelCanvas::Bands PixelCanvas::BandLayout() const {
    Bands bands;
    bands.kept.width = std::min(band_extent_, size_.width);
    bands.margin_x = size_.width > bands.kept.width ? kBandOverlap : 0;
    bands.surface.width = std::min(size_.width, bands.kept.width + 2 * bands.margin_x);
    const auto rows_in_budget = static_cast<int32_t>(
        std::max<std::size_t>(1, kMaxBandBytes / (static_cast<std::size_t>(bands.surface.width) * kBytesPerPixel)));
    const int32_t one_band = std::min({band_extent_, size_.height, rows_in_budget});
    bands.margin_y = size_.height > one_band ? kBandOverlap : 0;
    // Very wide pages keep bands of a few hundred rows, over the budget.
    bands.kept.height = std::min(one_band, std::max(2 * kBandOverlap, rows_in_budget - 2 * bands.margin_y));
    bands.surface.height = std::min(size_.height, bands.kept.height + 2 * bands.margin_y);
    return bands;
}

std::size_t PixelCanvas::BandSurfaceBytes() const {
    if (!selected_) return 0;
    const Bands bands = BandLayout();
    return static_cast<std::size_t>(bands.surface.width) * bands.surface.height * kBytesPerPixel;
}

bool PixelCanvas::PaintBand(unsigned char* surface_pixels, int stride, const PixelRect& band) const {
    if (drawings_.empty() || !first_covers_) {
        std::memset(surface_pixels, 0, static_cast<std::size_t>(stride) * band.height);
    }
    if (drawings_.empty()) return true;
    CairoSurface surface(
        cairo_image_surface_create_for_data(surface_pixels, CAIRO_FORMAT_RGB24, band.width, band.height, stride));
    if (cairo_surface_status(surface.get()) != CAIRO_STATUS_SUCCESS) return false;
    {
        CairoContext cr(cairo_create(surface.get()));
        if (cairo_status(cr.get()) != CAIRO_STATUS_SUCCESS) return false;
        cairo_translate(cr.get(), -band.x, -band.y);
        cairo_rectangle(cr.get(), band.x, band.y, band.width, band.height);
        cairo_clip(cr.get());
        for (const BandPainter& paint : drawings_) {
            CairoSavedState saved(cr.get());
            paint(cr.get(), band);
        }
    }
    cairo_surface_finish(surface.get());
    return true;
}

std::vector<BandRead> PixelCanvas::BandsToRead(const DibLines& dib) const {
    const Bands bands = BandLayout();
    std::vector<BandRead> reads;
    for (int32_t top = 0; top < size_.height; top += bands.kept.height) {
        const int32_t height = std::min(bands.kept.height, size_.height - top);
        // Only bands with a row that lands in one of the lines asked for.
        bool wanted = false;
        for (int32_t row = top; row < top + height && !wanted; ++row) wanted = dib.Written(dib.LineOf(row));
        if (!wanted) continue;
        for (int32_t left = 0; left < size_.width; left += bands.kept.width) {
            const int32_t width = std::min(bands.kept.width, size_.width - left);
            // The band is painted with the margins around it that the page
            // has, and only its own rows and columns are kept.
            const int32_t painted_left = std::max(0, left - bands.margin_x);
            const int32_t painted_top = std::max(0, top - bands.margin_y);
            reads.push_back({{left, top, width, height},
                             {painted_left, painted_top,
                              std::min(size_.width, left + width + bands.margin_x) - painted_left,
                              std::min(size_.height, top + height + bands.margin_y) - painted_top}});
        }
    }
    return reads;
}

void PixelCanvas::ReadPixels(const BitmapInfoHeader& header, void* pixels, int32_t lines) {
    if (!selected_ || pixels == nullptr || header.biBitCount != 24 || header.biWidth <= 0 || header.biHeight == 0) {
        return;
    }
    const bool bottom_up = header.biHeight > 0;
    const int64_t header_height = bottom_up ? header.biHeight : -static_cast<int64_t>(header.biHeight);
    const auto header_rows = static_cast<int32_t>(std::min<int64_t>(header_height, INT32_MAX));
    const DibLines dib{static_cast<unsigned char*>(pixels), *DibStride(header.biWidth), bottom_up, header_rows,
                       std::min({lines, header_rows, size_.height})};
    const int32_t columns = std::min(header.biWidth, size_.width);

    // Lines that take no row of the bitmap (a header taller than it) are black.
    for (int32_t line = 0; line < dib.count; ++line) {
        const int32_t page_row = dib.LineOf(line);
        if (page_row < 0 || page_row >= size_.height) std::memset(dib.Line(line), 0, dib.stride);
    }

    const std::vector<BandRead> reads = BandsToRead(dib);
    if (reads.empty()) return;
    // While one band's rows are converted on other threads, the next band is
    // painted into the other surface; painting stays on this thread. With one
    // band, one processor or no memory for a second surface, each band is
    // converted before the next is painted.
    const std::size_t surface_bytes = BandSurfaceBytes();
    const platform::PageBuffer first_surface(surface_bytes);
    if (!first_surface) return;
    const bool overlapped = reads.size() > 1 && ConversionThreads() > 1;
    const platform::PageBuffer second_surface =
        overlapped ? platform::PageBuffer(surface_bytes) : platform::PageBuffer();
    unsigned char* const surfaces[2] = {first_surface.bytes(),
                                        second_surface ? second_surface.bytes() : first_surface.bytes()};
    const int surface_stride = BandLayout().surface.width * kBytesPerPixel;
    // Declared after the surfaces: its threads end before they are freed.
    BandConversion conversion;

    for (std::size_t index = 0; index < reads.size(); ++index) {
        const BandRead read = reads[index];
        unsigned char* const surface = surfaces[index % 2];
        if (!PaintBand(surface, surface_stride, read.painted)) return;
        const bool rightmost = read.kept.x + read.kept.width >= size_.width;
        const auto convert = [=](int32_t first, int32_t end) {
            ConvertBandRows(read, surface, surface_stride, dib, columns, rightmost, first, end);
        };
        if (index + 1 == reads.size() || surfaces[0] == surfaces[1]) {
            conversion.Run(read.kept.height, convert);
            continue;
        }
        // Once the rows are converted, the helper makes the next band's lines
        // resident, so that their conversion takes no page faults.
        const PixelRect next = reads[index + 1].kept;
        unsigned char* next_lines = nullptr;
        const std::size_t next_bytes = dib.BytesOfRows(next.y, next.height, next_lines);
        conversion.Start(read.kept.height, convert,
                         [next_lines, next_bytes] { platform::PopulatePageMemory(next_lines, next_bytes); });
    }
}

}  // namespace vellis::native
