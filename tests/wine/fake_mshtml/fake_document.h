// The fake HTML document: what the engine uses of MSHTML's document object,
// scripted by directives (fake_script.h) and recording every call.
#pragma once

#include <winsock2.h>
#include <windows.h>
#include <mshtml.h>
#include <ole2.h>

#include <memory>
#include <string>

#include "counted.h"
#include "fake_body.h"
#include "fake_script.h"
#include "interface_stubs.h"

namespace fake {

// One object behind five COM interfaces, with Counted holding the single reference count they
// share. Directives given at creation shape it from the start, and those at the head of loaded
// content change it from that load on. A client drives it through SetClientSite, Load, repeated
// readyState reads and Draw.
class FakeDocument final : public Document2Stubs,
                           public PersistStreamInitStubs,
                           public PersistFileStubs,
                           public OleObjectStubs,
                           public ViewObjectStubs,
                           public Counted {
public:
    explicit FakeDocument(Script script);

    // IUnknown
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID id, void** object) override;
    // This one override serves the AddRef of all the interface bases, so a reference taken through
    // one pointer keeps the whole object alive.
    ULONG STDMETHODCALLTYPE AddRef() override { return Retain(); }
    ULONG STDMETHODCALLTYPE Release() override { return Drop(); }

    // IDispatch: readyState and body by name.
    HRESULT STDMETHODCALLTYPE GetTypeInfoCount(UINT* count) override;
    HRESULT STDMETHODCALLTYPE GetTypeInfo(UINT, LCID, ITypeInfo** info) override;
    HRESULT STDMETHODCALLTYPE GetIDsOfNames(REFIID, LPOLESTR* names, UINT count, LCID, DISPID* ids) override;
    HRESULT STDMETHODCALLTYPE Invoke(DISPID id, REFIID, LCID, WORD flags, DISPPARAMS* arguments, VARIANT* result,
                                     EXCEPINFO*, UINT*) override;

    // IHTMLDocument2
    HRESULT STDMETHODCALLTYPE get_body(IHTMLElement** body) override;
    HRESULT STDMETHODCALLTYPE createStyleSheet(BSTR address, LONG index, IHTMLStyleSheet** sheet) override;

    // IPersistStreamInit
    HRESULT STDMETHODCALLTYPE InitNew() override;
    HRESULT STDMETHODCALLTYPE Load(IStream* stream) override;

    // IPersistFile
    HRESULT STDMETHODCALLTYPE Load(LPCOLESTR path, DWORD mode) override;

    // IOleObject
    HRESULT STDMETHODCALLTYPE SetClientSite(IOleClientSite* site) override;
    HRESULT STDMETHODCALLTYPE GetClientSite(IOleClientSite** site) override;
    HRESULT STDMETHODCALLTYPE SetExtent(DWORD aspect, SIZEL* size) override;
    HRESULT STDMETHODCALLTYPE GetExtent(DWORD aspect, SIZEL* size) override;

    // IViewObject
    HRESULT STDMETHODCALLTYPE Draw(DWORD aspect, LONG index, void* aspect_data, DVTARGETDEVICE* target,
                                   HDC target_context, HDC context, LPCRECTL bounds, LPCRECTL window_bounds,
                                   BOOL(STDMETHODCALLTYPE* proceed)(ULONG_PTR), ULONG_PTR proceed_value) override;

private:
    // Private, so the document cannot be put on the stack or deleted by a client; it ends through
    // its reference count.
    ~FakeDocument() override;

    HRESULT Loaded(const std::string& content);
    std::wstring ReadyState();

    // Declared before body_ because members are initialised in this order and the body is
    // constructed from it.
    std::shared_ptr<Script> script_;
    FakeBody* body_;
    // A counted reference, or null while no site is set.
    IOleClientSite* site_ = nullptr;
    // Null until a loading read has messages to post; destroyed with the document.
    HWND message_window_ = nullptr;
    SIZEL extent_ = {0, 0};
    DWORD download_control_ = 0;  // what the site answered at the last load
    bool loaded_ = false;
    // Loading reads answered since the last successful load, at most the script's loading_polls.
    int polls_ = 0;
};

}  // namespace fake
