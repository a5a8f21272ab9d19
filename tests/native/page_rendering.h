// Test support: a page drawn through the engine interface the way the
// plug-in draws it, and its pixels.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "render/dib_layout.h"
#include "render/html_engine.h"

namespace vellis::testing {

struct Rgb {
    std::uint8_t red = 0, green = 0, blue = 0;
    bool operator==(const Rgb& other) const {
        return red == other.red && green == other.green && blue == other.blue;
    }
};

// A finished picture: the DIB header and its bottom-up BGR rows.
struct RenderedPage {
    BitmapInfoHeader header{};
    std::vector<std::uint8_t> pixels;

    int32_t width() const { return header.biWidth; }
    int32_t height() const { return header.biHeight; }
    std::size_t stride() const { return *DibStride(width()); }
    // (0, 0) is the page's top left corner.
    Rgb At(int32_t x, int32_t y) const;
    bool IsBlank(int32_t x, int32_t y) const { return At(x, y) == Rgb{255, 255, 255}; }
    // The number of pixels in the rectangle that are not white.
    int InkIn(int32_t left, int32_t top, int32_t right, int32_t bottom) const;
};

inline constexpr PixelSize kInitialSize{800, 600};

int32_t HimetricFromPixels(int32_t pixels);

// The plug-in's readiness wait and rasterisation at the given initial size.
// Nothing when a step the plug-in relies on fails.
std::optional<RenderedPage> RasteriseDocument(EngineDocument& document, PixelSize initial = kInitialSize);

// Loads the page text from memory and rasterises it.
std::optional<RenderedPage> RenderHtml(const std::string& html, PixelSize initial = kInitialSize);

// The size of the picture: the scroll size measured after the first drawing.
std::optional<PixelSize> MeasureHtml(const std::string& html, PixelSize initial = kInitialSize);

}  // namespace vellis::testing
