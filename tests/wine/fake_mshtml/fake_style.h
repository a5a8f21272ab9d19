// The body's style object: borderWidth, overflow and zoom, read and written
// by name.
#pragma once

#include <windows.h>
#include <oaidl.h>

#include <string>

#include "counted.h"

namespace fake {

class FakeStyle final : public IDispatch, public Counted {
public:
    FakeStyle() = default;

    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID id, void** object) override;
    ULONG STDMETHODCALLTYPE AddRef() override { return Retain(); }
    ULONG STDMETHODCALLTYPE Release() override { return Drop(); }

    HRESULT STDMETHODCALLTYPE GetTypeInfoCount(UINT* count) override;
    HRESULT STDMETHODCALLTYPE GetTypeInfo(UINT, LCID, ITypeInfo** info) override;
    HRESULT STDMETHODCALLTYPE GetIDsOfNames(REFIID, LPOLESTR* names, UINT count, LCID, DISPID* ids) override;
    HRESULT STDMETHODCALLTYPE Invoke(DISPID id, REFIID, LCID, WORD flags, DISPPARAMS* arguments, VARIANT* result,
                                     EXCEPINFO*, UINT*) override;

    // The zoom last put (a plain number), 1 before.
    double Zoom() const;

private:
    std::wstring border_width_ = L"2px";
    std::wstring overflow_ = L"auto";
    std::wstring zoom_ = L"1";
};

}  // namespace fake
