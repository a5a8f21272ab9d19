// A scriptable engine behind the engine interface, for testing the portable
// pipeline: each test sets a script, runs the code under test and reads the
// log of calls made on the engine's objects.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "render/html_engine.h"

namespace vellis::testing {

struct Rgb {
    uint8_t red, green, blue;
};

struct FakeScript {
    bool create_fails = false;
    bool load_fails = false;
    bool canvas_fails = false;
    int bitmap_fails_at = 0;  // 1-based SelectNewBitmap or AcceptsBitmap call that fails, 0 for none
    bool no_view = false;
    bool no_body = false;
    bool no_metrics = false;
    bool scroll_width_fails = false;
    bool scroll_height_fails = false;

    // The ready state: `incomplete_polls` reads of "loading", then complete_state.
    int incomplete_polls = 0;
    std::wstring complete_state = L"complete";
    bool state_read_fails = false;
    bool state_has_no_value = false;
    std::function<void(int poll)> on_state_read;

    // The body's scroll size: the content's size, at least the laid-out width.
    PixelSize content{300, 200};

    // What a drawing paints at each pixel, given the drawing's size.
    std::function<Rgb(int x, int y, PixelSize size)> paint = [](int, int, PixelSize) { return Rgb{255, 255, 255}; };
};

struct FakeEngineState {
    FakeScript script;
    std::vector<std::string> log;
    int live_objects = 0;
    int documents_created = 0;
    int bitmaps_selected = 0;
    std::string loaded_bytes;
    std::string loaded_path;  // wide names in UTF-8
    std::string stream_base;
    int state_reads = 0;
};

// The one fake engine of the test program; Reset() before each test.
FakeEngineState& FakeEngine();
void ResetFakeEngine(FakeScript script = {});

}  // namespace vellis::testing
