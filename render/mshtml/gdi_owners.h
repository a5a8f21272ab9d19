// Owners for GDI contexts and bitmaps, made by the functions here, which
// tally them (gdi_tally.h). A cleanup that needs two values keeps both: a
// window context its window, a selection the context it was made in.
#pragma once

#include <windows.h>

#include "base/unique_handle.h"
#include "render/mshtml/gdi_tally.h"

namespace vellis::mshtml {

// Calls the GDI function that releases the object and tallies its release.
template <auto Release>
struct TalliedRelease {
    template <typename T>
    void operator()(T object) const noexcept {
        Release(object);
        TallyGdiObjectReleased();
    }
};

using UniqueMemoryDc = UniqueHandle<HDC, TalliedRelease<DeleteDC>>;
using UniqueBitmap = UniqueHandle<HBITMAP, TalliedRelease<DeleteObject>>;

// The object, owned and tallied; an empty owner when GDI made none.
template <typename Owner, typename Object>
Owner Tallied(Object object) {
    if (object != nullptr) TallyGdiObjectMade();
    return Owner(object);
}

inline UniqueMemoryDc NewMemoryDc(HDC compatible_with) {
    return Tallied<UniqueMemoryDc>(CreateCompatibleDC(compatible_with));
}
inline UniqueBitmap NewCompatibleBitmap(HDC compatible_with, int width, int height) {
    return Tallied<UniqueBitmap>(CreateCompatibleBitmap(compatible_with, width, height));
}

// A context obtained with GetDC, released to the window it came from (none
// for the whole screen).
struct WindowContext {
    HWND window = nullptr;
    HDC context = nullptr;
    bool operator==(const WindowContext& other) const { return context == other.context; }
};
struct WindowContextReleaser {
    void operator()(const WindowContext& held) const {
        ReleaseDC(held.window, held.context);
        TallyGdiObjectReleased();
    }
};
using WindowDc = UniqueHandle<WindowContext, WindowContextReleaser>;

inline WindowDc GetWindowDc(HWND window) {
    const HDC context = GetDC(window);
    if (context != nullptr) TallyGdiObjectMade();
    return WindowDc(WindowContext{window, context});
}

// The object that a context had selected before ours: selected back into
// that context when the owner goes.
struct Selection {
    HDC context = nullptr;
    HGDIOBJ previous = nullptr;
    bool operator==(const Selection& other) const { return previous == other.previous; }
};
struct SelectionRestorer {
    void operator()(const Selection& held) const { SelectObject(held.context, held.previous); }
};
using SelectedBefore = UniqueHandle<Selection, SelectionRestorer>;

}  // namespace vellis::mshtml
