// The engine document on Windows: MSHTML's HTML document object, reached
// through COM on the calling thread.
#pragma once

#include <mshtml.h>

#include <memory>

#include "render/html_engine.h"
#include "render/mshtml/com_apartment.h"
#include "render/mshtml/com_owners.h"

namespace vellis::mshtml {

class MshtmlDocument final : public EngineDocument {
public:
    // A new empty document with the safe client site attached. When the
    // thread has no COM apartment (hosts call from threads that never
    // initialised COM), enters one that the document and its parts keep
    // until the last of them is gone. Fails as EngineUnavailable, with COM's
    // reason, when the engine refuses.
    static Result<std::unique_ptr<EngineDocument>> Create();

    // Detaches the client site, then releases the document.
    ~MshtmlDocument() override;

    // A document loaded from a stream has no base URL: relative references
    // in it do not resolve, whatever file its bytes came from.
    // MSHTML parses while the readiness wait dispatches messages and draws in
    // one call that cannot be cut short: the steps around it check the deadline.
    void SetDeadline(const Deadline& /*deadline*/) override {}
    void SetStreamBase(const platform::FilePath& /*path*/) override {}
    Status LoadFromStream(const void* bytes, uint32_t length) override;
    Status LoadFromFile(const platform::FilePath& path) override;
    PropertyRead ReadProperty(const std::wstring& path) override;
    void PutProperty(const std::wstring& path, const std::wstring& value) override;
    // A new style sheet at the end of the document's own (createStyleSheet),
    // holding the rules.
    void AddUserStyleSheet(const std::string& css) override;
    std::unique_ptr<PageView> GetView() override;
    std::unique_ptr<BodyElement> GetBody() override;
    void Draw(Canvas& canvas, PixelSize size) override;
    // MSHTML lays a page out when it is drawn: a drawing at that size.
    void LayOut(Canvas& canvas, PixelSize size) override { Draw(canvas, size); }

private:
    MshtmlDocument(ApartmentHold apartment, ComRef<IHTMLDocument2> document);
    void AttachSafeSite();

    ApartmentHold apartment_;  // declared first: left after the document is released
    ComRef<IHTMLDocument2> document_;
    bool site_attached_ = false;
};

}  // namespace vellis::mshtml
