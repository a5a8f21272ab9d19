/*
 * Answers what a hosted document asks of its host, through one reference-counted object that is
 * both client site and IDispatch. The document gets from the site to IDispatch by QueryInterface
 * and reads ambient properties through Invoke, which takes its download flags from
 * SafeDownloadControl. The class is local to this file, so other code obtains it through
 * CreateSafeClientSite and holds it by its IOleClientSite interface.
 */
#include "render/mshtml/safe_client_site.h"

#include <windows.h>
#include <mshtmdid.h>
#include <olectl.h>
#include <idispids.h>

#include <atomic>
#include <new>

namespace vellis::mshtml {
namespace {

class SafeClientSite final : public IOleClientSite, public IDispatch {
public:
    // IUnknown
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID id, void** object) override {
        if (object == nullptr) return E_POINTER;
        // Both bases derive from IUnknown, so a plain cast to it would be ambiguous. Going through
        // IOleClientSite each time also gives the one IUnknown pointer by which COM compares
        // object identity.
        if (id == IID_IUnknown || id == IID_IOleClientSite) {
            *object = static_cast<IOleClientSite*>(this);
        } else if (id == IID_IDispatch) {
            *object = static_cast<IDispatch*>(this);
        } else {
            *object = nullptr;
            return E_NOINTERFACE;
        }
        // The pointer handed out carries its own reference, which the caller must release.
        AddRef();
        return S_OK;
    }
    ULONG STDMETHODCALLTYPE AddRef() override { return ++references_; }
    ULONG STDMETHODCALLTYPE Release() override {
        // The count is kept in a local because the object, with its counter, may be gone by the
        // return.
        const ULONG left = --references_;
        if (left == 0) delete this;
        return left;
    }

    // IOleClientSite: a site without container, moniker or storage.
    HRESULT STDMETHODCALLTYPE SaveObject() override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE GetMoniker(DWORD, DWORD, IMoniker** moniker) override {
        if (moniker) *moniker = nullptr;
        return E_NOTIMPL;
    }
    HRESULT STDMETHODCALLTYPE GetContainer(IOleContainer** container) override {
        if (container) *container = nullptr;
        return E_NOINTERFACE;
    }
    HRESULT STDMETHODCALLTYPE ShowObject() override { return S_OK; }
    HRESULT STDMETHODCALLTYPE OnShowWindow(BOOL) override { return S_OK; }
    HRESULT STDMETHODCALLTYPE RequestNewObjectLayout() override { return E_NOTIMPL; }

    // IDispatch: the ambient properties only, by their fixed identifiers.
    HRESULT STDMETHODCALLTYPE GetTypeInfoCount(UINT* count) override {
        if (count == nullptr) return E_POINTER;
        *count = 0;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE GetTypeInfo(UINT, LCID, ITypeInfo** info) override {
        if (info) *info = nullptr;
        return E_NOTIMPL;
    }
    HRESULT STDMETHODCALLTYPE GetIDsOfNames(REFIID, LPOLESTR*, UINT count, LCID, DISPID* ids) override {
        for (UINT i = 0; ids != nullptr && i < count; ++i) ids[i] = DISPID_UNKNOWN;
        return DISP_E_UNKNOWNNAME;
    }
    HRESULT STDMETHODCALLTYPE Invoke(DISPID member, REFIID, LCID, WORD flags, DISPPARAMS*, VARIANT* result,
                                     EXCEPINFO*, UINT*) override {
        // The flags are a bit mask: a read combined with DISPATCH_METHOD still passes, while a
        // pure call or a put is turned away.
        if (!(flags & DISPATCH_PROPERTYGET)) return DISP_E_MEMBERNOTFOUND;
        if (result == nullptr) return E_POINTER;
        switch (member) {
            case DISPID_AMBIENT_DLCONTROL:
                // VariantInit overwrites the caller's variant without reading or freeing its old
                // contents, so it may arrive uninitialised.
                VariantInit(result);
                result->vt = VT_I4;
                result->lVal = static_cast<LONG>(SafeDownloadControl());
                return S_OK;
            case DISPID_AMBIENT_SILENT:       // no dialogs
            case DISPID_AMBIENT_USERMODE:     // the page is shown, not edited
                VariantInit(result);
                result->vt = VT_BOOL;
                result->boolVal = VARIANT_TRUE;
                return S_OK;
            default:
                return DISP_E_MEMBERNOTFOUND;
        }
    }

private:
    // Private, so that the object can be neither placed on the stack nor deleted from outside:
    // Release alone ends its life.
    ~SafeClientSite() = default;
    std::atomic<ULONG> references_{1};
};

}  // namespace

DWORD SafeDownloadControl() {
    // Offline: images, style sheets and frames come from local files only,
    // never from the network; frames, behaviours and refreshes not at all.
    return DLCTL_DLIMAGES | DLCTL_NO_SCRIPTS | DLCTL_NO_JAVA | DLCTL_NO_RUNACTIVEXCTLS | DLCTL_NO_DLACTIVEXCTLS |
           DLCTL_NO_FRAMEDOWNLOAD | DLCTL_NO_BEHAVIORS | DLCTL_NO_CLIENTPULL | DLCTL_FORCEOFFLINE | DLCTL_SILENT;
}

ComRef<IOleClientSite> CreateSafeClientSite() {
    // The new object starts with one reference, which the owner takes over.
    return ComRef<IOleClientSite>(new (std::nothrow) SafeClientSite());
}

}  // namespace vellis::mshtml
