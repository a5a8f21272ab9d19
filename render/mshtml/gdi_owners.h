// Owners for GDI contexts and bitmaps.
#pragma once

#include <windows.h>

#include <utility>

#include "render/mshtml/unique_handle.h"

namespace vellis::mshtml {

struct MemoryDcCloser {
    void operator()(HDC context) const { DeleteDC(context); }
};
using UniqueMemoryDc = UniqueHandle<HDC, MemoryDcCloser>;

struct BitmapCloser {
    void operator()(HBITMAP bitmap) const { DeleteObject(bitmap); }
};
using UniqueBitmap = UniqueHandle<HBITMAP, BitmapCloser>;

// A context obtained with GetDC: released to the window it came from (none
// for the whole screen).
class WindowDc {
public:
    WindowDc() = default;
    explicit WindowDc(HWND window) : window_(window), context_(GetDC(window)) {}
    ~WindowDc() { reset(); }
    WindowDc(WindowDc&& other) noexcept
        : window_(std::exchange(other.window_, nullptr)), context_(std::exchange(other.context_, nullptr)) {}
    WindowDc& operator=(WindowDc&& other) noexcept {
        if (this != &other) {
            reset();
            window_ = std::exchange(other.window_, nullptr);
            context_ = std::exchange(other.context_, nullptr);
        }
        return *this;
    }
    WindowDc(const WindowDc&) = delete;
    WindowDc& operator=(const WindowDc&) = delete;

    HDC get() const { return context_; }
    explicit operator bool() const { return context_ != nullptr; }

private:
    void reset() {
        if (context_) ReleaseDC(window_, std::exchange(context_, nullptr));
        window_ = nullptr;
    }

    HWND window_ = nullptr;
    HDC context_ = nullptr;
};

// The object that a context had selected before ours: selected back into
// that context when this goes away.
class SelectedBefore {
public:
    SelectedBefore() = default;
    SelectedBefore(HDC context, HGDIOBJ previous) : context_(context), previous_(previous) {}
    ~SelectedBefore() { reset(); }
    SelectedBefore(SelectedBefore&& other) noexcept
        : context_(std::exchange(other.context_, nullptr)), previous_(std::exchange(other.previous_, nullptr)) {}
    SelectedBefore& operator=(SelectedBefore&& other) noexcept {
        if (this != &other) {
            reset();
            context_ = std::exchange(other.context_, nullptr);
            previous_ = std::exchange(other.previous_, nullptr);
        }
        return *this;
    }
    SelectedBefore(const SelectedBefore&) = delete;
    SelectedBefore& operator=(const SelectedBefore&) = delete;

    explicit operator bool() const { return previous_ != nullptr; }

private:
    void reset() {
        if (previous_) SelectObject(context_, std::exchange(previous_, nullptr));
        context_ = nullptr;
    }

    HDC context_ = nullptr;
    HGDIOBJ previous_ = nullptr;
};

}  // namespace vellis::mshtml
