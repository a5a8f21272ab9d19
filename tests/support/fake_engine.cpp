/*
 * Plays the HTML engine for tests: it follows a script, logs the calls made on it and renders
 * nothing itself. The script, log and counters sit in one shared state, which a test resets first
 * and inspects afterwards. A document hands out a view and a body; the width set through the view
 * returns in the scroll width of a body fetched later. Draw fills the canvas from the script's
 * paint function, and ReadPixels copies those pixels out.
 */
#include "tests/support/fake_engine.h"

#include <algorithm>
#include <cstring>
#include <sstream>

#include "base/unicode_text.h"
#include "render/dib_layout.h"

namespace vellis {
namespace {

testing::FakeEngineState& State() { return testing::FakeEngine(); }

void Log(const std::string& entry) { State().log.push_back(entry); }

// Cuts each wide character to one char, which keeps ASCII only; paths go through Named instead.
std::string Narrow(const std::wstring& text) { return std::string(text.begin(), text.end()); }

std::string SizeText(int32_t width, int32_t height) {
    std::ostringstream text;
    text << width << "x" << height;
    return text.str();
}

// Counts itself among the engine's live objects and logs its release.
class Tracked {
public:
    // Only the count changes here. Creation is logged by the function asked for the object, so a
    // refused request appears in the log too.
    explicit Tracked(std::string name) : name_(std::move(name)) { ++State().live_objects; }
    virtual ~Tracked() {
        --State().live_objects;
        Log("release " + name_);
    }

private:
    std::string name_;
};

class FakeCanvas final : public Canvas, Tracked {
public:
    FakeCanvas() : Tracked("canvas") {}
    bool SelectNewBitmap(PixelSize size) override {
        Log("bitmap " + SizeText(size.width, size.height));
        // The counter moves before the comparison, so refused calls count as well. The equality
        // refuses a single call: with bitmap_fails_at 2 the second fails and the third can
        // succeed. A refusal leaves the earlier size and pixels in place.
        if (++State().bitmaps_selected == State().script.bitmap_fails_at || size.width <= 0 || size.height <= 0) {
            return false;
        }
        size_ = size;
        // The cast comes before the multiplication so the product is not an int32_t: 50000 x 50000
        // is 2.5 billion, past that type's limit.
        pixels_.assign(static_cast<std::size_t>(size.width) * size.height, testing::Rgb{0, 0, 0});
        return true;
    }
    // Counts as a bitmap call, so that bitmap_fails_at refuses it as it would the bitmap.
    bool AcceptsBitmap(PixelSize size) override {
        Log("accepts " + SizeText(size.width, size.height));
        return ++State().bitmaps_selected != State().script.bitmap_fails_at && size.width > 0 && size.height > 0;
    }
    void ReadPixels(const BitmapInfoHeader& header, void* pixels, int32_t lines) override {
        Log("read " + std::to_string(lines));
        const std::size_t stride = *DibStride(header.biWidth);
        auto* out = static_cast<uint8_t*>(pixels);
        for (int32_t row = 0; row < lines; ++row) {
            // Output rows run bottom-up while pixels_ runs top-down: at height 3, rows 0, 1, 2
            // read y 2, 1, 0. The caller must keep lines within the bitmap's height and biWidth
            // within its width.
            const int32_t y = size_.height - 1 - row;
            uint8_t* line = out + stride * static_cast<std::size_t>(row);
            for (int32_t x = 0; x < header.biWidth; ++x) {
                const testing::Rgb& c = pixels_[static_cast<std::size_t>(y) * size_.width + x];
                line[3 * x] = c.blue;
                line[3 * x + 1] = c.green;
                line[3 * x + 2] = c.red;
            }
        }
    }
    // Clips to the bitmap, but hands the script the whole area. Pixels outside the area keep their
    // earlier colour, and without a bitmap nothing is painted.
    void Paint(PixelSize area) {
        for (int32_t y = 0; y < area.height && y < size_.height; ++y)
            for (int32_t x = 0; x < area.width && x < size_.width; ++x)
                pixels_[static_cast<std::size_t>(y) * size_.width + x] = State().script.paint(x, y, area);
    }

private:
    PixelSize size_{0, 0};
    std::vector<testing::Rgb> pixels_;
};

class FakeView final : public PageView, Tracked {
public:
    // Holds a reference to the document's own width, so the view must not outlive the document.
    explicit FakeView(int32_t& layout_width) : Tracked("view"), layout_width_(layout_width) {}
    void SetExtent(HimetricSize extent) override {
        Log("extent " + SizeText(extent.width, extent.height));
        // Turns hundredths of a millimetre into pixels at 96 to the inch (2540 units); adding
        // 1270, half the divisor, rounds to nearest. An extent of 21167 gives 2033302 / 2540 =
        // 800. The product is 64-bit because it passes int32_t above about 22 million units.
        layout_width_ = static_cast<int32_t>((static_cast<int64_t>(extent.width) * 96 + 1270) / 2540);
    }

private:
    int32_t& layout_width_;
};

class FakeMetrics final : public BodyMetrics, Tracked {
public:
    explicit FakeMetrics(int32_t layout_width) : Tracked("metrics"), layout_width_(layout_width) {}
    bool ScrollWidth(int32_t& width) override {
        Log("scrollWidth");
        if (State().script.scroll_width_fails) return false;
        // A page is at least as wide as its layout: at layout width 800, content of 600 reports
        // 800 and content of 1200 reports 1200. Height has no such floor.
        width = std::max(layout_width_, State().script.content.width);
        return true;
    }
    bool ScrollHeight(int32_t& height) override {
        Log("scrollHeight");
        if (State().script.scroll_height_fails) return false;
        height = State().script.content.height;
        return true;
    }

private:
    int32_t layout_width_;
};

class FakeBody final : public BodyElement, Tracked {
public:
    // Copies the width, so an extent set after the body was fetched does not reach its metrics.
    explicit FakeBody(int32_t layout_width) : Tracked("body"), layout_width_(layout_width) {}
    std::unique_ptr<BodyMetrics> GetMetrics() override {
        Log("metrics");
        if (State().script.no_metrics) return nullptr;
        return std::make_unique<FakeMetrics>(layout_width_);
    }

private:
    int32_t layout_width_;
};

// Names as the log shows them: wide ones in UTF-8.
std::string Named(const platform::FilePath& path) {
    return path.is_wide() ? Utf8FromUtf16(path.wide()) : path.narrow();
}

class FakeDocument final : public EngineDocument, Tracked {
public:
    FakeDocument() : Tracked("document") {}
    void SetDeadline(const Deadline& /*deadline*/) override {}
    void SetStreamBase(const platform::FilePath& path) override {
        Log("stream base " + Named(path));
        State().stream_base = Named(path);
    }
    Status LoadFromStream(const void* bytes, uint32_t length) override {
        Log("load stream " + std::to_string(length));
        // Keeps a copy, so a test can compare the bytes after the caller's buffer is gone; a load
        // the script refuses is recorded too.
        State().loaded_bytes.assign(static_cast<const char*>(bytes), length);
        return LoadResult();
    }
    Status LoadFromFile(const platform::FilePath& path) override {
        Log("load file " + Named(path));
        State().loaded_path = Named(path);
        return LoadResult();
    }
    PropertyRead ReadProperty(const std::wstring& path) override {
        const testing::FakeScript& script = State().script;
        // Counts reads of any property, across all documents since the reset. Counting from 0,
        // incomplete_polls 2 answers "loading" to polls 0 and 1 and complete_state from poll 2.
        const int poll = State().state_reads++;
        Log("read " + Narrow(path));
        // Runs before the checks below, and script is a reference, so a hook that changes the
        // script changes the answer to this same read.
        if (script.on_state_read) script.on_state_read(poll);
        if (script.state_read_fails) return {PropertyRead::Status::Failed, {}};
        if (script.state_has_no_value) return {PropertyRead::Status::NoValue, {}};
        if (poll < script.incomplete_polls) return {PropertyRead::Status::Value, L"loading"};
        return {PropertyRead::Status::Value, script.complete_state};
    }
    void PutProperty(const std::wstring& path, const std::wstring& value) override {
        Log("put " + Narrow(path) + "=" + Narrow(value));
    }
    void AddUserStyleSheet(const std::string& css) override { Log("user style sheet " + css); }
    std::unique_ptr<PageView> GetView() override {
        Log("view");
        if (State().script.no_view) return nullptr;
        return std::make_unique<FakeView>(layout_width_);
    }
    std::unique_ptr<BodyElement> GetBody() override {
        Log("body");
        if (State().script.no_body) return nullptr;
        return std::make_unique<FakeBody>(layout_width_);
    }
    void Draw(Canvas& canvas, PixelSize size) override {
        Log("draw " + SizeText(size.width, size.height));
        // The cast is unchecked: the canvas has to come from this file's CreateCanvas.
        static_cast<FakeCanvas&>(canvas).Paint(size);
    }
    void LayOut(Canvas&, PixelSize size) override { Log("layout " + SizeText(size.width, size.height)); }

private:
    static Status LoadResult() {
        if (!State().script.load_fails) return {};
        return Status(FailureReason::MalformedDocument, "the fake engine refused it");
    }

    int32_t layout_width_ = 0;
};

}  // namespace

Result<std::unique_ptr<EngineDocument>> CreateEngineDocument() {
    Log("create");
    // Counts attempts, including those the script refuses.
    ++State().documents_created;
    if (State().script.create_fails) return Failure{FailureReason::EngineUnavailable, "the fake engine is off"};
    return std::unique_ptr<EngineDocument>(std::make_unique<FakeDocument>());
}

std::unique_ptr<Canvas> CreateCanvas() {
    Log("canvas");
    if (State().script.canvas_fails) return nullptr;
    return std::make_unique<FakeCanvas>();
}

namespace testing {

// Built on first call, so it is ready even for code that runs during static initialisation.
FakeEngineState& FakeEngine() {
    static FakeEngineState state;
    return state;
}

// Replaces the whole state, not just the script. Release earlier engine objects first, or their
// destructors will count down and log in the new state.
void ResetFakeEngine(FakeScript script) {
    FakeEngine() = FakeEngineState{};
    FakeEngine().script = std::move(script);
}

}  // namespace testing
}  // namespace vellis
