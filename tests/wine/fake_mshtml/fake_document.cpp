/*
 * Plays an HTML document whose answers come from a script and whose calls go to the process-wide
 * log. A client sets a site, loads a stream or a file, reads readyState until the loading reads
 * are used up, and then draws the script's bands. Both Load methods first ask the site for its
 * ambient properties; Loaded then applies the directives found in the content, may fetch from a
 * loopback port, and restarts the polling. The site must therefore be set before the load for its
 * download control to count. The script object is shared with the body and is changed in place.
 */
#include "fake_document.h"

#include <winsock2.h>
#include <mshtmdid.h>
#include <olectl.h>
#include <idispids.h>

#include <algorithm>
#include <cstdio>
#include <utility>

#include "dispatch_names.h"
#include "fake_messages.h"
#include "fake_state.h"
#include "fake_style_sheet.h"

namespace fake {
namespace {

// These numbers only have to agree between this table and the switch in Invoke; callers get them
// by name from GetIDsOfNames.
enum : DISPID { kReadyState = 1, kBody = 2 };
const Member kMembers[] = {{L"readyState", kReadyState}, {L"body", kBody}};

// The content aspect adds nothing to a log line, while another one shows: DVASPECT_THUMBNAIL,
// which is 2, gives " aspect=2".
std::string Aspect(DWORD aspect) {
    return aspect == DVASPECT_CONTENT ? std::string() : " aspect=" + std::to_string(aspect);
}

// Asks the site what MSHTML asks it when it loads: the download control and
// whether to stay silent and in user mode. Answers the download control, 0
// when the site gives none.
DWORD RecordAmbients(IOleClientSite* site) {
    if (site == nullptr) {
        Record("ambient: no site");
        return 0;
    }
    IDispatch* ambients = nullptr;
    if (FAILED(site->QueryInterface(IID_IDispatch, reinterpret_cast<void**>(&ambients))) || !ambients) {
        Record("ambient: no IDispatch");
        return 0;
    }
    // Stays 0 unless the site answers DLCONTROL as a VT_I4; an answer of another type is logged
    // but leaves the document online.
    DWORD download_control = 0;
    const struct {
        DISPID id;
        const char* name;
    } asked[] = {{DISPID_AMBIENT_DLCONTROL, "DLCONTROL"},
                 {DISPID_AMBIENT_SILENT, "SILENT"},
                 {DISPID_AMBIENT_USERMODE, "USERMODE"}};
    for (const auto& property : asked) {
        VARIANT value;
        VariantInit(&value);
        DISPPARAMS none = {nullptr, nullptr, 0, 0};
        const HRESULT result = ambients->Invoke(property.id, IID_NULL, LOCALE_USER_DEFAULT, DISPATCH_PROPERTYGET,
                                                &none, &value, nullptr, nullptr);
        std::string line = std::string("ambient ") + property.name;
        char text[32];
        if (FAILED(result)) {
            line += " missing";
        } else if (value.vt == VT_I4) {
            std::snprintf(text, sizeof text, "=0x%08lx", static_cast<unsigned long>(value.lVal));
            line += text;
            if (property.id == DISPID_AMBIENT_DLCONTROL) download_control = static_cast<DWORD>(value.lVal);
        } else if (value.vt == VT_BOOL) {
            line += value.boolVal ? "=true" : "=false";
        } else {
            line += " vt=" + std::to_string(value.vt);
        }
        Record(line);
        // The site may answer with a string or an object, which the variant then owns, so it is
        // cleared after its type has been logged.
        VariantClear(&value);
    }
    ambients->Release();
    return download_control;
}

// Connects to the loopback port and goes, as a fetch of a page's resource
// would.
void FetchFrom(int port) {
    WSADATA data;
    // Only a successful WSAStartup is paired with the WSACleanup below. A failed one leaves no
    // line in the log.
    if (WSAStartup(MAKEWORD(2, 2), &data) != 0) return;
    const SOCKET connection = socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
    if (connection != INVALID_SOCKET) {
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_port = htons(static_cast<u_short>(port));
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        // Nothing is sent: the connection alone shows the listener that a fetch took place. The
        // line is recorded after the attempt, so it can tell whether the port answered.
        const bool connected = connect(connection, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
        Record(std::string("fetched from port ") + std::to_string(port) + (connected ? "" : " (no answer)"));
        closesocket(connection);
    }
    WSACleanup();
}

std::string ReadStream(IStream* stream) {
    std::string content;
    char buffer[4096];
    for (;;) {
        ULONG read = 0;
        const HRESULT result = stream->Read(buffer, sizeof buffer, &read);
        // Appends before looking at the result, because a stream may hand over its last bytes
        // together with S_FALSE. A read of 0 bytes with S_OK also ends the loop, which would
        // otherwise never finish.
        content.append(buffer, read);
        if (result != S_OK || read == 0) return content;
    }
}

// Bands grow with the body's zoom, as the page's content does.
void PaintBands(HDC context, const RECTL& bounds, const std::vector<Band>& bands, double zoom) {
    RECT area = {bounds.left, bounds.top, bounds.right, bounds.bottom};
    FillRect(context, &area, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
    LONG top = bounds.top;
    for (const Band& band : bands) {
        // Rounds to the nearest pixel: a band of 33 at zoom 1.5 is 49.5, plus 0.5 makes 50.
        const LONG height = static_cast<LONG>(band.height * zoom + 0.5);
        // A band that reaches past the bounds is cut at their bottom, so nothing is painted below
        // the rectangle the caller gave.
        RECT stripe = {bounds.left, top, bounds.right, std::min<LONG>(top + height, bounds.bottom)};
        HBRUSH brush = CreateSolidBrush(band.colour);
        FillRect(context, &stripe, brush);
        DeleteObject(brush);
        top += height;
    }
}

std::string BitmapSize(HDC context) {
    BITMAP bitmap = {};
    HGDIOBJ selected = GetCurrentObject(context, OBJ_BITMAP);
    if (selected == nullptr || GetObject(selected, sizeof bitmap, &bitmap) == 0) return "no bitmap";
    return std::to_string(bitmap.bmWidth) + "x" + std::to_string(bitmap.bmHeight);
}

}  // namespace

// The body and its style are made with the document, so that the references
// the document holds on them stay the same from its creation on.
FakeDocument::FakeDocument(Script script)
    : script_(std::make_shared<Script>(std::move(script))), body_(new FakeBody(script_)) {
    Record("create");
}

// The log line tells whether the client detached its site before letting go, so it is written
// before the site is released. DestroyWindow works only on the thread that created the window, so
// after a poll that made one, the last release belongs on that thread.
FakeDocument::~FakeDocument() {
    Record(site_ ? "document released with site attached" : "document released");
    if (site_) site_->Release();
    body_->Release();
    if (message_window_) DestroyWindow(message_window_);
}

HRESULT FakeDocument::QueryInterface(REFIID id, void** object) {
    if (object == nullptr) return E_POINTER;
    *object = nullptr;
    const Script& script = *script_;
    // IUnknown and IDispatch are reached through several bases; answering both with the
    // IHTMLDocument2 pointer gives the document one COM identity.
    if (id == IID_IUnknown || id == IID_IDispatch || id == __uuidof(IHTMLDocument) ||
        id == __uuidof(IHTMLDocument2)) {
        *object = static_cast<IHTMLDocument2*>(this);
    } else if ((id == IID_IPersistStreamInit || id == IID_IPersist) && !script.no_persist) {
        *object = static_cast<IPersistStreamInit*>(this);
    } else if (id == IID_IPersistFile && !script.no_persist) {
        *object = static_cast<IPersistFile*>(this);
    } else if (id == IID_IOleObject && !script.no_oleobject) {
        *object = static_cast<IOleObject*>(this);
    } else if (id == IID_IViewObject && !script.no_viewobject) {
        *object = static_cast<IViewObject*>(this);
    } else {
        return E_NOINTERFACE;
    }
    AddRef();
    return S_OK;
}

HRESULT FakeDocument::GetTypeInfoCount(UINT* count) {
    if (count) *count = 0;
    return S_OK;
}

HRESULT FakeDocument::GetTypeInfo(UINT, LCID, ITypeInfo** info) {
    if (info) *info = nullptr;
    return E_NOTIMPL;
}

HRESULT FakeDocument::GetIDsOfNames(REFIID, LPOLESTR* names, UINT count, LCID, DISPID* ids) {
    return FindMembers(kMembers, names, count, ids);
}

HRESULT FakeDocument::Invoke(DISPID id, REFIID, LCID, WORD flags, DISPPARAMS*, VARIANT* result, EXCEPINFO*,
                             UINT*) {
    if (!(flags & DISPATCH_PROPERTYGET)) return DISP_E_MEMBERNOTFOUND;
    switch (id) {
        case kReadyState:
            // Logged as "get body" and "get readyState" here, whereas the direct method logs
            // "get_body": the log shows which way the client took.
            Record("get readyState");
            // state-fails wins over no-state, and neither reaches ReadyState, so these reads use
            // up no loading poll and post no messages.
            if (script_->state_fails) return E_FAIL;
            if (script_->no_state) {
                if (result) VariantInit(result);
                return S_OK;
            }
            return ReturnString(result, ReadyState());
        case kBody:
            Record("get body");
            return ReturnObject(result, script_->no_body ? nullptr : static_cast<IHTMLElement*>(body_));
        default:
            return DISP_E_MEMBERNOTFOUND;
    }
}

// Reading the state moves it on. With loading-polls=3 and post-messages=2, the first three reads
// after a load give "loading" and post two messages each; the fourth gives complete_as and posts
// nothing.
std::wstring FakeDocument::ReadyState() {
    if (!loaded_) return L"uninitialized";
    if (polls_ >= script_->loading_polls) return script_->complete_as;
    ++polls_;
    // The window is made by the first loading read that has messages to post, so it belongs to the
    // reading thread, and the messages are counted only if that thread dispatches them.
    if (script_->post_messages > 0 && message_window_ == nullptr) message_window_ = CreateMessageWindow();
    for (int i = 0; i < script_->post_messages; ++i) PostCountedMessage(message_window_);
    return L"loading";
}

HRESULT FakeDocument::get_body(IHTMLElement** body) {
    Record("get_body");
    if (body == nullptr) return E_POINTER;
    *body = nullptr;
    // The call succeeds with a null body, so a client has to check the pointer as well as the
    // result.
    if (script_->no_body) return S_OK;  // as MSHTML before the body exists
    *body = body_;
    (*body)->AddRef();
    return S_OK;
}

HRESULT FakeDocument::createStyleSheet(BSTR address, LONG index, IHTMLStyleSheet** sheet) {
    // A null BSTR counts as an empty string, and the length comes from the BSTR itself, so
    // embedded null characters do not cut it short.
    Record("createStyleSheet '" + Narrow(address ? std::wstring(address, SysStringLen(address)) : std::wstring()) +
           "' at " + std::to_string(index));
    if (sheet == nullptr) return E_POINTER;
    *sheet = new FakeStyleSheet();
    return S_OK;
}

HRESULT FakeDocument::InitNew() {
    // Does not count as a load: readyState still gives "uninitialized" afterwards.
    Record("InitNew");
    return S_OK;
}

// The common end of both loads. The directives come first because they decide whether this same
// load fetches, fails or answers S_FALSE.
HRESULT FakeDocument::Loaded(const std::string& content) {
    ApplyDirectives(content, *script_);
    if (script_->fetch_port != 0 && (download_control_ & DLCTL_FORCEOFFLINE) == 0) FetchFrom(script_->fetch_port);
    // A failing load has already fetched, and it leaves loaded_ and polls_ as they were.
    if (script_->load_fails) return E_FAIL;
    loaded_ = true;
    polls_ = 0;
    // S_FALSE passes SUCCEEDED but is not equal to S_OK, which separates clients that test the
    // result in one way from those that test it in the other.
    return script_->load_sfalse ? S_FALSE : S_OK;
}

HRESULT FakeDocument::Load(IStream* stream) {
    download_control_ = RecordAmbients(site_);
    if (stream == nullptr) return E_POINTER;
    const std::string content = ReadStream(stream);
    Record("Load stream " + std::to_string(content.size()) + " bytes");
    // Kept before Loaded runs, so the tests can see the bytes even when the script makes the load
    // fail.
    RecordLoadedBytes(content);
    return Loaded(content);
}

HRESULT FakeDocument::Load(LPCOLESTR path, DWORD mode) {
    download_control_ = RecordAmbients(site_);
    Record("Load file mode=" + std::to_string(mode));
    if (path == nullptr) return E_POINTER;
    // Recorded before the file is opened, so a path that cannot be opened is still visible to the
    // tests. A file load does not touch the recorded stream bytes.
    RecordLoadedPath(path);
    HANDLE file = CreateFileW(path, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        Record("Load file not found");
        return HRESULT_FROM_WIN32(GetLastError());
    }
    std::string content;
    char buffer[4096];
    DWORD read = 0;
    while (ReadFile(file, buffer, sizeof buffer, &read, nullptr) && read > 0) content.append(buffer, read);
    CloseHandle(file);
    return Loaded(content);
}

HRESULT FakeDocument::SetClientSite(IOleClientSite* site) {
    Record(site ? "SetClientSite site" : "SetClientSite null");
    // Takes the new reference before dropping the old one, so setting the same site again cannot
    // destroy it in between.
    if (site) site->AddRef();
    if (site_) site_->Release();
    site_ = site;
    return S_OK;
}

HRESULT FakeDocument::GetClientSite(IOleClientSite** site) {
    if (site == nullptr) return E_POINTER;
    *site = site_;
    if (site_) site_->AddRef();
    return S_OK;
}

HRESULT FakeDocument::SetExtent(DWORD aspect, SIZEL* size) {
    if (size == nullptr) return E_POINTER;
    Record("SetExtent " + std::to_string(size->cx) + "x" + std::to_string(size->cy) + Aspect(aspect));
    // Kept only for GetExtent; Draw goes by the bounds it is given and not by this size.
    extent_ = *size;
    return S_OK;
}

HRESULT FakeDocument::GetExtent(DWORD, SIZEL* size) {
    if (size == nullptr) return E_POINTER;
    *size = extent_;
    return S_OK;
}

HRESULT FakeDocument::Draw(DWORD aspect, LONG, void*, DVTARGETDEVICE*, HDC, HDC context, LPCRECTL bounds,
                           LPCRECTL, BOOL(STDMETHODCALLTYPE*)(ULONG_PTR), ULONG_PTR) {
    if (context == nullptr || bounds == nullptr) {
        Record("Draw without context or bounds");
        return E_INVALIDARG;
    }
    Record("Draw " + std::to_string(bounds->left) + "," + std::to_string(bounds->top) + "," +
           std::to_string(bounds->right) + "," + std::to_string(bounds->bottom) + " on " + BitmapSize(context) +
           Aspect(aspect));
    // The zoom is asked of the body at each draw, so a change made after the load shows in the
    // next picture.
    PaintBands(context, *bounds, script_->bands, body_->Zoom());
    return S_OK;
}

}  // namespace fake
