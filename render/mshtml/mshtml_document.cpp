#include "render/mshtml/mshtml_document.h"

#include <windows.h>
#include <ole2.h>

#include <utility>

#include "render/mshtml/body_element.h"
#include "render/mshtml/dispatch_path.h"
#include "render/mshtml/document_sources.h"
#include "render/mshtml/gdi_canvas.h"
#include "render/mshtml/page_view.h"
#include "render/mshtml/safe_client_site.h"

namespace vellis::mshtml {

using Microsoft::WRL::ComPtr;

namespace {

HRESULT CreateHtmlDocument(ComPtr<IHTMLDocument2>& document) {
    return CoCreateInstance(__uuidof(::HTMLDocument), nullptr, CLSCTX_INPROC_SERVER, __uuidof(IHTMLDocument2),
                            reinterpret_cast<void**>(document.ReleaseAndGetAddressOf()));
}

}  // namespace

std::unique_ptr<MshtmlDocument> MshtmlDocument::Create() {
    try {
        ApartmentHold apartment;
        ComPtr<IHTMLDocument2> document;
        HRESULT result = CreateHtmlDocument(document);
        if (result == CO_E_NOTINITIALIZED) {
            apartment = std::make_shared<const ScopedComApartment>();
            if (!apartment->entered()) apartment.reset();
            result = CreateHtmlDocument(document);
        }
        if (FAILED(result) || !document) return nullptr;
        std::unique_ptr<MshtmlDocument> created(new MshtmlDocument(std::move(apartment), std::move(document)));
        created->AttachSafeSite();
        return created;
    } catch (...) {
        return nullptr;
    }
}

MshtmlDocument::MshtmlDocument(ApartmentHold apartment, ComPtr<IHTMLDocument2> document)
    : apartment_(std::move(apartment)), document_(std::move(document)) {}

MshtmlDocument::~MshtmlDocument() {
    if (!site_attached_) return;
    ComPtr<IOleObject> object;
    if (SUCCEEDED(document_.As(&object))) object->SetClientSite(nullptr);
}

// Set before anything is loaded: the engine asks the site for the download
// control when it loads. A document without IOleObject still loads.
void MshtmlDocument::AttachSafeSite() {
    ComPtr<IOleObject> object;
    if (FAILED(document_.As(&object))) return;
    ComPtr<IOleClientSite> site = CreateSafeClientSite();
    if (!site) return;
    site_attached_ = SUCCEEDED(object->SetClientSite(site.Get()));
}

bool MshtmlDocument::LoadFromStream(const void* bytes, uint32_t length) {
    try {
        if (bytes == nullptr && length > 0) return false;
        ComPtr<IStream> stream = StreamOverCopy(bytes, length);
        if (!stream) return false;
        ComPtr<IPersistStreamInit> persist;
        if (FAILED(document_.As(&persist))) return false;
        persist->InitNew();  // its result decides nothing
        return SUCCEEDED(persist->Load(stream.Get()));
    } catch (...) {
        return false;
    }
}

bool MshtmlDocument::LoadFromFile(const char* path) {
    try {
        const std::vector<wchar_t> wide_path = WidePathFromAnsi(path);
        if (wide_path.empty()) return false;
        ComPtr<IPersistFile> persist;
        if (FAILED(document_.As(&persist))) return false;
        return SUCCEEDED(persist->Load(wide_path.data(), 0));
    } catch (...) {
        return false;
    }
}

PropertyRead MshtmlDocument::ReadProperty(const std::wstring& path) {
    try {
        return ReadPropertyByPath(document_.Get(), path);
    } catch (...) {
        return PropertyRead{};
    }
}

void MshtmlDocument::PutProperty(const std::wstring& path, const std::wstring& value) {
    try {
        PutPropertyByPath(document_.Get(), path, value);
    } catch (...) {
    }
}

std::unique_ptr<PageView> MshtmlDocument::GetView() {
    try {
        ComPtr<IOleObject> object;
        if (FAILED(document_.As(&object)) || !object) return nullptr;
        return std::make_unique<OlePageView>(apartment_, std::move(object));
    } catch (...) {
        return nullptr;
    }
}

std::unique_ptr<BodyElement> MshtmlDocument::GetBody() {
    try {
        ComPtr<IHTMLElement> body;
        if (FAILED(document_->get_body(&body)) || !body) return nullptr;
        return std::make_unique<HtmlBodyElement>(apartment_, std::move(body));
    } catch (...) {
        return nullptr;
    }
}

void MshtmlDocument::Draw(Canvas& canvas, PixelSize size) {
    auto* target = dynamic_cast<GdiCanvas*>(&canvas);
    if (target == nullptr) return;
    RECT bounds = {0, 0, size.width, size.height};
    OleDraw(document_.Get(), DVASPECT_CONTENT, target->context(), &bounds);
}

}  // namespace vellis::mshtml
