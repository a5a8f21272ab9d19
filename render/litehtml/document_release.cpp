#include "render/litehtml/document_release.h"

#include <mutex>
#include <thread>

#include "platform/page_memory.h"

namespace vellis::native {
namespace {

void Release(std::unique_ptr<EngineDocument> document) {
    document.reset();
    platform::ReturnFreedMemory();
}

// The thread of the document handed over last. A static of the module, made
// when the first document is made, after the engine's warm-up thread (which
// a release may join): destroyed before it at unloading or at the process's
// end.
class ReleaseThread {
public:
    ReleaseThread() = default;
    ~ReleaseThread() { Join(); }
    ReleaseThread(const ReleaseThread&) = delete;
    ReleaseThread& operator=(const ReleaseThread&) = delete;

    void Hand(std::unique_ptr<EngineDocument> document) {
        const std::lock_guard<std::mutex> lock(mutex_);
        if (thread_.joinable()) thread_.join();
        try {
            thread_ = std::thread(
                [](EngineDocument* handed) noexcept { Release(std::unique_ptr<EngineDocument>(handed)); },
                document.get());
            document.release();
        } catch (...) {
            // No thread (the system's refusal or no memory for its state):
            // released here, since this runs in a document's destructor.
            Release(std::move(document));
        }
    }

    void Join() {
        const std::lock_guard<std::mutex> lock(mutex_);
        if (thread_.joinable()) thread_.join();
    }

private:
    std::mutex mutex_;
    std::thread thread_;
};

ReleaseThread& TheReleaseThread() {
    static ReleaseThread thread;
    return thread;
}

}  // namespace

void ReleaseDocument(std::unique_ptr<EngineDocument> document, ReleasePlace place) {
    if (!document) return;
    if (place == ReleasePlace::Here) return Release(std::move(document));
    TheReleaseThread().Hand(std::move(document));
}

void FinishReleases() { TheReleaseThread().Join(); }

}  // namespace vellis::native
