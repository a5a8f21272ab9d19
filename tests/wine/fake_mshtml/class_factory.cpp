// The server's entry points: a class object for CLSID_HTMLDocument that makes
// fake documents. The module never asks to be unloaded, so that its records
// last as long as the test program.
#include <windows.h>
#include <mshtml.h>
#include <ole2.h>

#include "fake_document.h"
#include "fake_state.h"

#include <utility>

namespace fake {
namespace {

class DocumentFactory final : public IClassFactory {
public:
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID id, void** object) override {
        if (object == nullptr) return E_POINTER;
        *object = nullptr;
        if (id != IID_IUnknown && id != IID_IClassFactory) return E_NOINTERFACE;
        *object = static_cast<IClassFactory*>(this);
        return S_OK;
    }
    // A static object: its references are not counted.
    ULONG STDMETHODCALLTYPE AddRef() override { return 2; }
    ULONG STDMETHODCALLTYPE Release() override { return 1; }

    HRESULT STDMETHODCALLTYPE CreateInstance(IUnknown* outer, REFIID id, void** object) override {
        if (object == nullptr) return E_POINTER;
        *object = nullptr;
        if (outer) return CLASS_E_NOAGGREGATION;
        Script script = ScriptForNewDocument();
        if (script.create_fails) {
            Record("create refused");
            return E_OUTOFMEMORY;
        }
        auto* document = new FakeDocument(std::move(script));
        const HRESULT result = document->QueryInterface(id, object);
        document->Release();
        return result;
    }
    HRESULT STDMETHODCALLTYPE LockServer(BOOL) override { return S_OK; }
};

DocumentFactory factory;

}  // namespace
}  // namespace fake

extern "C" HRESULT STDAPICALLTYPE DllGetClassObject(REFCLSID class_id, REFIID id, void** object) {
    if (object == nullptr) return E_POINTER;
    *object = nullptr;
    if (class_id != __uuidof(HTMLDocument)) return CLASS_E_CLASSNOTAVAILABLE;
    return fake::factory.QueryInterface(id, object);
}

extern "C" HRESULT STDAPICALLTYPE DllCanUnloadNow() { return S_FALSE; }
