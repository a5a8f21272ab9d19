// A style sheet that the document made with createStyleSheet: it records the
// rules put into it.
#pragma once

#include <windows.h>
#include <mshtml.h>

#include "counted.h"
#include "interface_stubs.h"

namespace fake {

// Handed out by the document's createStyleSheet, after which the document keeps no pointer to it:
// its life depends on the references its clients hold. It has no state of its own beyond the
// count.
class FakeStyleSheet final : public StyleSheetStubs, public Counted {
public:
    FakeStyleSheet() = default;

    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID id, void** object) override;
    // Answers for both bases, so IHTMLStyleSheet and Counted share one count.
    ULONG STDMETHODCALLTYPE AddRef() override { return Retain(); }
    ULONG STDMETHODCALLTYPE Release() override { return Drop(); }

    HRESULT STDMETHODCALLTYPE GetTypeInfoCount(UINT* count) override;
    HRESULT STDMETHODCALLTYPE GetTypeInfo(UINT, LCID, ITypeInfo** info) override;
    HRESULT STDMETHODCALLTYPE GetIDsOfNames(REFIID, LPOLESTR* names, UINT count, LCID, DISPID* ids) override;
    HRESULT STDMETHODCALLTYPE Invoke(DISPID id, REFIID, LCID, WORD flags, DISPPARAMS* arguments, VARIANT* result,
                                     EXCEPINFO*, UINT*) override;

    // Each call adds its own log line, so a second put does not hide the first.
    HRESULT STDMETHODCALLTYPE put_cssText(BSTR text) override;
};

}  // namespace fake
