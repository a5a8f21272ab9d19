// One whole picture request on memory input, as a host makes it, for the
// request fuzzers: the document kind forced, a small initial size and small
// budgets, so that each input takes little time and memory. Every outcome is
// fine but a crash, a leak or a picture that disagrees with its header.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include "platform/local_memory.h"
#include "plugin/plugin_interface.h"
#include "render/dib_layout.h"
#include "render/html_engine.h"
#include "settings/plugin_settings.h"

namespace vellis::fuzzing {

inline void UseDefaultSettings() {
    Settings().settings_path = "/nonexistent/vellis.so.ini";
    LoadSettings();
}

inline void RequestPictureOf(const uint8_t* data, std::size_t size, const char* kind) {
    const std::string options = std::string("as=") + kind +
                                "\ninitial_width=240\ninitial_height=120\nmax_picture_mb=16\nmax_seconds=10\n";
    if (VellisSetNextRequestOptions(options.c_str(), nullptr, 0) != 0) std::abort();
    // The host's block, which must not be changed.
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    const std::string before = bytes;
    LocalHandle header = nullptr;
    LocalHandle pixels = nullptr;
    const int result = GetPicture(bytes.data(), static_cast<intptr_t>(bytes.size()), 1, &header, &pixels, nullptr, 0);
    if (bytes != before) std::abort();
    if (result != 0) {
        if (result != 8 || header != nullptr || pixels != nullptr) std::abort();
        return;
    }
    BitmapInfoHeader info;
    std::memcpy(&info, platform::LockLocalMemory(header), sizeof info);
    platform::UnlockLocalMemory(header);
    const auto expected = DibPixelBytes(info.biWidth, info.biHeight);
    if (!expected || platform::LocalMemorySize(pixels) < *expected) std::abort();
    platform::FreeLocalMemory(header);
    platform::FreeLocalMemory(pixels);
}

}  // namespace vellis::fuzzing
