// What the host interface of an image-input plug-in (API "00IN") speaks: the
// result codes, the picture record, the progress callback and the description
// of an input. Every layer may use these; the exports themselves are declared
// at the top, in base/host_interface.h.
#pragma once

#include <cstddef>
#include <cstdint>

// VELLIS_CALL, the interface's calling convention (__stdcall on 32-bit Windows,
// the platform default elsewhere), is defined by the build.

namespace vellis {

// Handles as the host sees them; on Windows these are HLOCAL and HWND.
using LocalHandle = void*;
using WindowHandle = void*;

// Host progress function: (step, total, host value); non-zero asks to abort.
using ProgressCallback = int(VELLIS_CALL*)(int step, int total, intptr_t user_value);

// Result codes of the picture calls.
enum ResultCode : int {
    kResultOk = 0,
    kResultNotImplemented = -1,
    kResultAborted = 1,
    kResultUnknownFormat = 2,
    kResultCorruptData = 3,
    kResultNoMemory = 4,
    kResultMemoryError = 5,
    kResultFileReadError = 6,
    kResultInternalError = 8,
};

// The first three arguments of both picture requests.
struct PictureSource {
    const char* name_or_data;  // file path (ANSI code page) or first byte in memory
    intptr_t offset_or_size;   // start offset in the file, or byte count in memory
    uint32_t flags;            // low three bits zero: file input; otherwise memory input
    // File input from a wide export: the UTF-16 path, which stands for
    // name_or_data (null then).
    const char16_t* wide_file_name = nullptr;

    bool IsFileInput() const { return (flags & 7u) == 0; }
};

// The host's picture record. Packed; on 64-bit hosts two padding bytes put
// hInfo at offset 24, on 32-bit hosts it sits at offset 22.
template <std::size_t PointerBytes>
struct PictureInfoLayout;

#pragma pack(push, 1)
template <>
struct PictureInfoLayout<4> {
    int32_t left, top, width, height;
    uint16_t x_density, y_density;
    int16_t colorDepth;
    LocalHandle hInfo;
};
template <>
struct PictureInfoLayout<8> {
    int32_t left, top, width, height;
    uint16_t x_density, y_density;
    int16_t colorDepth;
    char dummy[2];
    LocalHandle hInfo;
};
#pragma pack(pop)

using PictureInfo = PictureInfoLayout<sizeof(void*)>;
static_assert(offsetof(PictureInfo, hInfo) == (sizeof(void*) == 8 ? 24 : 22), "hInfo offset");
static_assert(sizeof(PictureInfo) == (sizeof(void*) == 8 ? 32 : 26), "PictureInfo size");

}  // namespace vellis
