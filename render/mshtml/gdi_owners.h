// Owners for GDI contexts and bitmaps. A cleanup that needs two values keeps
// both: a window context its window, a selection the context it was made in.
#pragma once

#include <windows.h>

#include "base/unique_handle.h"

namespace vellis::mshtml {

using UniqueMemoryDc = UniqueHandle<HDC, CallOnClose<DeleteDC>>;
using UniqueBitmap = UniqueHandle<HBITMAP, CallOnClose<DeleteObject>>;

// A context obtained with GetDC, released to the window it came from (none
// for the whole screen).
struct WindowContext {
    HWND window = nullptr;
    HDC context = nullptr;
    bool operator==(const WindowContext& other) const { return context == other.context; }
};
struct WindowContextReleaser {
    void operator()(const WindowContext& held) const { ReleaseDC(held.window, held.context); }
};
using WindowDc = UniqueHandle<WindowContext, WindowContextReleaser>;

inline WindowDc GetWindowDc(HWND window) { return WindowDc(WindowContext{window, GetDC(window)}); }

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
