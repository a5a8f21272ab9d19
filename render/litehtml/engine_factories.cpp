// The native engine behind the interface's factories.
#include "render/html_engine.h"
#include "render/litehtml/document_release.h"
#include "render/litehtml/engine_warm_up.h"
#include "render/litehtml/litehtml_document.h"
#include "render/litehtml/pixel_canvas.h"

namespace vellis {
namespace {

// A request's document: the page itself, released on the release thread
// when a request for its picture lets it go (document_release.h).
class ReleasedAsideDocument final : public EngineDocument {
public:
    ReleasedAsideDocument() : page_(std::make_unique<native::LitehtmlDocument>()) {}
    ~ReleasedAsideDocument() override {
        const bool aside = drawn_ && page_->TextBytes() <= native::kLargestTextReleasedAside;
        native::ReleaseDocument(std::move(page_), aside ? native::ReleasePlace::Aside : native::ReleasePlace::Here);
    }
    ReleasedAsideDocument(const ReleasedAsideDocument&) = delete;
    ReleasedAsideDocument& operator=(const ReleasedAsideDocument&) = delete;

    void SetDeadline(const Deadline& deadline) override { page_->SetDeadline(deadline); }
    void SetStreamBase(const platform::FilePath& path) override { page_->SetStreamBase(path); }
    Status LoadFromStream(const void* bytes, uint32_t length) override { return page_->LoadFromStream(bytes, length); }
    Status LoadFromFile(const platform::FilePath& path) override { return page_->LoadFromFile(path); }
    PropertyRead ReadProperty(const std::wstring& path) override { return page_->ReadProperty(path); }
    void PutProperty(const std::wstring& path, const std::wstring& value) override { page_->PutProperty(path, value); }
    void AddUserStyleSheet(const std::string& css) override { page_->AddUserStyleSheet(css); }
    std::unique_ptr<PageView> GetView() override { return page_->GetView(); }
    std::unique_ptr<BodyElement> GetBody() override { return page_->GetBody(); }
    void Draw(Canvas& canvas, PixelSize size) override {
        drawn_ = true;
        page_->Draw(canvas, size);
    }
    void LayOut(Canvas& canvas, PixelSize size) override { page_->LayOut(canvas, size); }

private:
    std::unique_ptr<native::LitehtmlDocument> page_;
    bool drawn_ = false;  // for a picture, not only measured
};

}  // namespace

Result<std::unique_ptr<EngineDocument>> CreateEngineDocument() {
    try {
        // The warm-up first: its thread's owner is then made before the
        // release thread's, and so destroyed after it, since a release joins
        // the warm-up. The document before this one is released next: its
        // freeing, done beside the new page's parse, would slow it down more
        // than it saves (the two take turns at the heap's lock and the text
        // lock).
        native::StartEngineWarmUp();
        native::FinishReleases();
        return std::unique_ptr<EngineDocument>(std::make_unique<ReleasedAsideDocument>());
    } catch (const std::bad_alloc&) {
        return Failure{FailureReason::OutOfMemory, "for a new document"};
    } catch (...) {
        return Failure{FailureReason::EngineUnavailable, "litehtml refused a new document"};
    }
}

std::unique_ptr<Canvas> CreateCanvas() {
    try {
        return std::make_unique<native::PixelCanvas>();
    } catch (...) {
        return nullptr;
    }
}

}  // namespace vellis
