/*
 * Accepts style rules and writes them to the call log without keeping or parsing them. Access by
 * name is refused, so put_cssText is the way in that records anything.
 */
#include "fake_style_sheet.h"

#include "dispatch_names.h"
#include "fake_state.h"

namespace fake {

HRESULT FakeStyleSheet::QueryInterface(REFIID id, void** object) {
    if (object == nullptr) return E_POINTER;
    *object = nullptr;
    if (id != IID_IUnknown && id != IID_IDispatch && id != __uuidof(IHTMLStyleSheet)) return E_NOINTERFACE;
    *object = static_cast<IHTMLStyleSheet*>(this);
    AddRef();
    return S_OK;
}

HRESULT FakeStyleSheet::GetTypeInfoCount(UINT* count) {
    if (count) *count = 0;
    return S_OK;
}

HRESULT FakeStyleSheet::GetTypeInfo(UINT, LCID, ITypeInfo** info) {
    if (info) *info = nullptr;
    return E_NOTIMPL;
}

// Fails for every name, in step with Invoke, which knows no member.
HRESULT FakeStyleSheet::GetIDsOfNames(REFIID, LPOLESTR*, UINT, LCID, DISPID*) { return DISP_E_UNKNOWNNAME; }

HRESULT FakeStyleSheet::Invoke(DISPID, REFIID, LCID, WORD, DISPPARAMS*, VARIANT*, EXCEPINFO*, UINT*) {
    return DISP_E_MEMBERNOTFOUND;
}

HRESULT FakeStyleSheet::put_cssText(BSTR text) {
    // A null BSTR is logged as empty text.
    Record("put cssText=" + Narrow(text ? std::wstring(text, SysStringLen(text)) : std::wstring()));
    return S_OK;
}

}  // namespace fake
