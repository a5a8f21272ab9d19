#include "render/mshtml/gdi_canvas.h"

#include <cstring>
#include <utility>

namespace vellis::mshtml {

static_assert(sizeof(BITMAPINFOHEADER) == sizeof(BitmapInfoHeader), "the two headers have one layout");

std::unique_ptr<GdiCanvas> GdiCanvas::Create() {
    WindowDc screen = GetWindowDc(nullptr);
    if (!screen) return nullptr;
    UniqueMemoryDc memory = NewMemoryDc(screen.get().context);
    if (!memory) return nullptr;
    return std::unique_ptr<GdiCanvas>(new GdiCanvas(std::move(screen), std::move(memory)));
}

GdiCanvas::GdiCanvas(WindowDc screen, UniqueMemoryDc memory)
    : screen_(std::move(screen)), memory_(std::move(memory)) {}

bool GdiCanvas::SelectNewBitmap(PixelSize size) {
    if (size.width <= 0 || size.height <= 0) return false;
    // Compatible with the screen: a bitmap compatible with the memory context
    // would be monochrome.
    UniqueBitmap bitmap = NewCompatibleBitmap(screen_.get().context, size.width, size.height);
    if (!bitmap) return false;
    HGDIOBJ replaced = SelectObject(memory_.get(), bitmap.get());
    if (replaced == nullptr || replaced == HGDI_ERROR) return false;
    if (!previous_) previous_ = SelectedBefore(Selection{memory_.get(), replaced});
    bitmap_ = std::move(bitmap);  // deletes our earlier bitmap, no longer selected
    return true;
}

bool GdiCanvas::AcceptsBitmap(PixelSize size) {
    if (size.width <= 0 || size.height <= 0) return false;
    // GDI says what it refuses only when asked for the bitmap itself: make
    // one and delete it again.
    const UniqueBitmap bitmap = NewCompatibleBitmap(screen_.get().context, size.width, size.height);
    return static_cast<bool>(bitmap);
}

void GdiCanvas::ReadPixels(const BitmapInfoHeader& header, void* pixels, int32_t lines) {
    if (!bitmap_ || pixels == nullptr || lines <= 0) return;
    // GetDIBits may write into the header it is given: hand it a copy.
    BITMAPINFO info{};
    std::memcpy(&info.bmiHeader, &header, sizeof info.bmiHeader);
    GetDIBits(memory_.get(), bitmap_.get(), 0, static_cast<UINT>(lines), pixels, &info, DIB_RGB_COLORS);
}

}  // namespace vellis::mshtml
