#include "render/litehtml/engine_warm_up.h"

#include <atomic>
#include <functional>
#include <mutex>
#include <system_error>
#include <thread>
#include <utility>

#include "render/litehtml/engine_startup.h"
#include "render/litehtml/font_families.h"
#include "render/litehtml/text_renderer.h"

namespace vellis::native {
namespace {

// The fonts of a page with no styles of its own, in the order such a page
// asks for them: its text, the first heading, bold text, code, emphasis, the
// second heading. A page that asks for others makes those itself.
FontRequest Standard(int size_px, int weight, bool italic) {
    FontRequest request;
    request.css_families = kStandardFamily;
    request.size_px = size_px;
    request.weight = weight;
    request.italic = italic;
    return request;
}

FontRequest Monospace(int size_px) {
    FontRequest request;
    request.css_families = "monospace";
    request.size_px = size_px;
    return request;
}

// Each step takes the text lock on its own, so that the document's own text
// work comes in between; its work is only a head start, so a failure there
// is left for the document that asks again. Once a document has asked for a
// font, no further one is begun: the text lock does not queue its waiters,
// and the document, which then measures its words one after another, would
// wait for every font left in the list, most of which a page does not use.
void WarmUp(GObjectOwner<PangoFontMap> font_map, const std::atomic<bool>& fonts_asked_for) {
    try {
        SharedStyleContext(DocumentMode::Standards);
        SharedStyleContext(DocumentMode::Quirks);
        {
            const std::lock_guard<std::mutex> lock(SharedTextLock());
            InstalledFontFamilies();
        }
        TextRenderer fonts(std::move(font_map));
        for (const FontRequest& request : {Standard(16, 400, false), Standard(32, 700, false),
                                           Standard(16, 700, false), Monospace(13), Standard(16, 400, true),
                                           Standard(24, 700, false)}) {
            if (fonts_asked_for.load(std::memory_order_relaxed)) break;
            fonts.PrepareFont(request);
        }
    } catch (...) {
    }
}

// The thread, started once; joined by the first document to end (it is done
// long before that document), or when the module is unloaded or the process
// ends, whichever comes first.
class WarmUpThread {
public:
    WarmUpThread() = default;
    ~WarmUpThread() { Join(); }
    WarmUpThread(const WarmUpThread&) = delete;
    WarmUpThread& operator=(const WarmUpThread&) = delete;

    void Start() {
        std::call_once(started_, [this] {
            GObjectOwner<PangoFontMap> font_map = CallingThreadsFontMap();
            const std::lock_guard<std::mutex> lock(mutex_);
            try {
                thread_ = std::thread(WarmUp, std::move(font_map), std::cref(fonts_asked_for_));
            } catch (const std::system_error&) {
            }
        });
    }

    void StopFonts() { fonts_asked_for_.store(true, std::memory_order_relaxed); }

    void Join() {
        const std::lock_guard<std::mutex> lock(mutex_);
        if (thread_.joinable()) thread_.join();
    }

private:
    static GObjectOwner<PangoFontMap> CallingThreadsFontMap() {
        const std::lock_guard<std::mutex> lock(SharedTextLock());
        return ThreadFontMap();
    }

    std::atomic<bool> fonts_asked_for_{false};
    std::once_flag started_;
    std::mutex mutex_;
    std::thread thread_;
};

WarmUpThread& TheWarmUpThread() {
    static WarmUpThread thread;
    return thread;
}

}  // namespace

void StartEngineWarmUp() { TheWarmUpThread().Start(); }

void NoteFontAskedFor() { TheWarmUpThread().StopFonts(); }

void FinishEngineWarmUp() { TheWarmUpThread().Join(); }

}  // namespace vellis::native
