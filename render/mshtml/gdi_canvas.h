// The canvas on Windows: a memory context compatible with the screen and the
// bitmap of ours selected into it.
#pragma once

#include <windows.h>

#include <memory>

#include "render/html_engine.h"
#include "render/mshtml/gdi_owners.h"

namespace vellis::mshtml {

class GdiCanvas final : public Canvas {
public:
    // Null when the screen context or the memory context is refused.
    static std::unique_ptr<GdiCanvas> Create();

    bool SelectNewBitmap(PixelSize size) override;
    bool AcceptsBitmap(PixelSize size) override;
    void ReadPixels(const BitmapInfoHeader& header, void* pixels, int32_t lines) override;

    // The memory context that the document is drawn into.
    HDC context() const { return memory_.get(); }

private:
    GdiCanvas(WindowDc screen, UniqueMemoryDc memory);

    // Declared in acquisition order: destroyed the other way round, so the
    // earlier bitmap is selected back before ours is deleted, and the memory
    // context is deleted before the screen context is released.
    WindowDc screen_;
    UniqueMemoryDc memory_;
    UniqueBitmap bitmap_;
    SelectedBefore previous_;
};

}  // namespace vellis::mshtml
