/*
 * Drives the MSHTML document object behind the engine's document interface. Creation obtains the
 * COM object, entering an apartment only if the thread has none, and attaches the client site
 * before any load can start. Loading, property access, the style sheet, the view and the body each
 * go through an interface or member of that one object. Views and bodies handed out share the
 * apartment hold, so COM stays up while they live. Except in drawing, exceptions are caught in
 * these operations and become a failure status, a default value, null or no effect.
 */
#include "render/mshtml/mshtml_document.h"

#include <windows.h>
#include <ole2.h>

#include <utility>

#include "base/unicode_text.h"
#include "platform/whole_file.h"
#include "render/mshtml/body_element.h"
#include "render/mshtml/com_errors.h"
#include "render/mshtml/dispatch_path.h"
#include "render/mshtml/document_sources.h"
#include "render/mshtml/gdi_canvas.h"
#include "render/mshtml/page_view.h"
#include "render/mshtml/safe_client_site.h"

namespace vellis::mshtml {

namespace {

HRESULT CreateHtmlDocument(ComRef<IHTMLDocument2>& document) {
    return CoCreateInstance(__uuidof(::HTMLDocument), nullptr, CLSCTX_INPROC_SERVER, __uuidof(IHTMLDocument2),
                            reinterpret_cast<void**>(document.put()));
}

}  // namespace

Result<std::unique_ptr<EngineDocument>> MshtmlDocument::Create() {
    try {
        // Declared before the document, so that on a failed return the document is released before
        // the apartment is left.
        ApartmentHold apartment;
        ComRef<IHTMLDocument2> document;
        HRESULT result = CreateHtmlDocument(document);
        // The first attempt runs in whatever apartment the caller has already entered; only a
        // thread without one gets a guard here. Otherwise the hold stays null and the caller's
        // apartment is left alone.
        if (result == CO_E_NOTINITIALIZED) {
            apartment = std::make_shared<const ScopedComApartment>();
            // A guard that entered nothing has nothing to leave, so it is dropped; the second
            // attempt still decides the outcome.
            if (!apartment->entered()) apartment.reset();
            result = CreateHtmlDocument(document);
        }
        if (FAILED(result) || !document) {
            // A success code with a null pointer also counts as failure. E_NOINTERFACE stands in
            // for it then, as the text of a success code would mislead.
            return Failure{FailureReason::EngineUnavailable,
                           "no HTML document object: " + DescribeHresult(FAILED(result) ? result : E_NOINTERFACE)};
        }
        std::unique_ptr<MshtmlDocument> created(new MshtmlDocument(std::move(apartment), std::move(document)));
        created->AttachSafeSite();
        return std::unique_ptr<EngineDocument>(std::move(created));
    } catch (const std::bad_alloc&) {
        return Failure{FailureReason::OutOfMemory, "for a new document"};
    } catch (...) {
        return Failure{FailureReason::EngineUnavailable, "the HTML document object failed"};
    }
}

MshtmlDocument::MshtmlDocument(ApartmentHold apartment, ComRef<IHTMLDocument2> document)
    : apartment_(std::move(apartment)), document_(std::move(document)) {}

MshtmlDocument::~MshtmlDocument() {
    // The site is detached while document_ is still held, so that the document lets go of its
    // reference to the site. Nothing is called if no site was accepted.
    if (!site_attached_) return;
    ComRef<IOleObject> object;
    if (SUCCEEDED(QueryInto(document_.get(), object))) object->SetClientSite(nullptr);
}

// Set before anything is loaded: the engine asks the site for the download
// control when it loads. A document without IOleObject still loads.
void MshtmlDocument::AttachSafeSite() {
    ComRef<IOleObject> object;
    if (FAILED(QueryInto(document_.get(), object))) return;
    ComRef<IOleClientSite> site = CreateSafeClientSite();
    if (!site) return;
    // Records whether the document took the site, which the destructor relies on. The local
    // reference ends here; the document keeps its own.
    site_attached_ = SUCCEEDED(object->SetClientSite(site.get()));
}

Status MshtmlDocument::LoadFromStream(const void* bytes, uint32_t length) {
    try {
        // Null with length 0 passes as an empty document; null with a positive length would make
        // the copy read from nowhere.
        if (bytes == nullptr && length > 0) return Status(FailureReason::Internal, "no bytes to load");
        ComRef<IStream> stream = StreamOverCopy(bytes, length);
        if (!stream) return Status(FailureReason::OutOfMemory, "for a copy of the document");
        ComRef<IPersistStreamInit> persist;
        if (const HRESULT result = QueryInto(document_.get(), persist); FAILED(result)) {
            return Status(FailureReason::EngineUnavailable, "the document loads no streams: " + DescribeHresult(result));
        }
        // IPersistStreamInit expects a fresh object to be initialised by InitNew or Load.
        persist->InitNew();  // its result decides nothing
        if (const HRESULT result = persist->Load(stream.get()); FAILED(result)) {
            return Status(FailureReason::MalformedDocument, "the engine refused it: " + DescribeHresult(result));
        }
        return {};
    } catch (...) {
        return Status(FailureReason::Internal, "loading the document");
    }
}

Status MshtmlDocument::LoadFromFile(const platform::FilePath& path) {
    try {
        const std::vector<wchar_t> wide_path = WidePathOf(path);
        // An empty vector means there is no path at all, since a converted name holds at least one
        // character and its terminator.
        if (wide_path.empty()) {
            return Status(FailureReason::FileUnreadable,
                          platform::FileFailureDetail(path, "the name does not convert to a path"));
        }
        ComRef<IPersistFile> persist;
        if (const HRESULT result = QueryInto(document_.get(), persist); FAILED(result)) {
            return Status(FailureReason::EngineUnavailable, "the document loads no files: " + DescribeHresult(result));
        }
        const HRESULT result = persist->Load(wide_path.data(), 0);
        if (SUCCEEDED(result)) return {};
        // Errors of the file system come as WIN32 results; others are the engine's.
        if (HRESULT_FACILITY(result) == FACILITY_WIN32) {
            // 0x80070002 has facility 7, WIN32, and is reported as an unreadable file with the
            // system's text; 0x80004005 has facility 0 and falls through to the malformed document
            // below. Without a system text the number is given instead.
            const std::string message = SystemMessage(result);
            return Status(FailureReason::FileUnreadable,
                          platform::FileFailureDetail(path, message.empty() ? DescribeHresult(result) : message));
        }
        return Status(FailureReason::MalformedDocument, "the engine refused it: " + DescribeHresult(result));
    } catch (...) {
        return Status(FailureReason::Internal, "loading the document");
    }
}

PropertyRead MshtmlDocument::ReadProperty(const std::wstring& path) {
    try {
        // IHTMLDocument2 derives from IDispatch, so the document serves as the root of the path
        // without a query.
        return ReadPropertyByPath(document_.get(), path);
    } catch (...) {
        return PropertyRead{};
    }
}

void MshtmlDocument::PutProperty(const std::wstring& path, const std::wstring& value) {
    try {
        // The result is dropped: a path that does not resolve or a value that is refused leaves
        // the caller uninformed.
        PutPropertyByPath(document_.get(), path, value);
    } catch (...) {
    }
}

void MshtmlDocument::AddUserStyleSheet(const std::string& css) {
    try {
        if (css.empty()) return;
        const std::u16string rules = Utf16FromUtf8(css);
        // wchar_t and char16_t are both 16 bits wide on Windows, so the units are copied as they
        // are, with the length given in units rather than bytes.
        UniqueBstr text(SysAllocStringLen(reinterpret_cast<const wchar_t*>(rules.data()),
                                          static_cast<UINT>(rules.size())));
        UniqueBstr no_address(SysAllocString(L""));
        if (!text || !no_address) return;
        ComRef<IHTMLStyleSheet> sheet;
        // Index -1 adds the sheet after those the document already has, so among rules of equal
        // weight these come last.
        if (FAILED(document_->createStyleSheet(no_address.get(), -1, sheet.put())) || !sheet) return;
        sheet->put_cssText(text.get());
    } catch (...) {
    }
}

std::unique_ptr<PageView> MshtmlDocument::GetView() {
    try {
        ComRef<IOleObject> object;
        if (FAILED(QueryInto(document_.get(), object)) || !object) return nullptr;
        // The view gets its own interface reference and a share of the apartment, and so does not
        // depend on this object's lifetime.
        return std::make_unique<OlePageView>(apartment_, std::move(object));
    } catch (...) {
        return nullptr;
    }
}

std::unique_ptr<BodyElement> MshtmlDocument::GetBody() {
    try {
        ComRef<IHTMLElement> body;
        // The call can succeed and still give no element, as when the document has no body yet, so
        // the pointer is tested too.
        if (FAILED(document_->get_body(body.put())) || !body) return nullptr;
        return std::make_unique<HtmlBodyElement>(apartment_, std::move(body));
    } catch (...) {
        return nullptr;
    }
}

void MshtmlDocument::Draw(Canvas& canvas, PixelSize size) {
    // Only a GdiCanvas has a device context to draw into; for another kind of canvas the call does
    // nothing.
    auto* target = dynamic_cast<GdiCanvas*>(&canvas);
    if (target == nullptr) return;
    // Right and bottom are exclusive: 800 by 600 covers the pixels 0 to 799 and 0 to 599. OleDraw
    // fits the content to this rectangle, and its result is not reported.
    RECT bounds = {0, 0, size.width, size.height};
    OleDraw(document_.get(), DVASPECT_CONTENT, target->context(), &bounds);
}

}  // namespace vellis::mshtml
