/*
 * Keeps three style properties as strings and serves them by name through IDispatch. GetIDsOfNames
 * turns a name into a number, Invoke reads or writes the matching field and logs it, and Zoom
 * gives the stored zoom as a number for painting.
 */
#include "fake_style.h"

#include "dispatch_names.h"

namespace fake {
namespace {

enum : DISPID { kBorderWidth = 1, kOverflow = 2, kZoom = 3 };
const Member kMembers[] = {{L"borderWidth", kBorderWidth}, {L"overflow", kOverflow}, {L"zoom", kZoom}};

}  // namespace

HRESULT FakeStyle::QueryInterface(REFIID id, void** object) {
    if (object == nullptr) return E_POINTER;
    *object = nullptr;
    if (id != IID_IUnknown && id != IID_IDispatch) return E_NOINTERFACE;
    *object = static_cast<IDispatch*>(this);
    AddRef();
    return S_OK;
}

HRESULT FakeStyle::GetTypeInfoCount(UINT* count) {
    if (count) *count = 0;
    return S_OK;
}

HRESULT FakeStyle::GetTypeInfo(UINT, LCID, ITypeInfo** info) {
    if (info) *info = nullptr;
    return E_NOTIMPL;
}

HRESULT FakeStyle::GetIDsOfNames(REFIID, LPOLESTR* names, UINT count, LCID, DISPID* ids) {
    return FindMembers(kMembers, names, count, ids);
}

HRESULT FakeStyle::Invoke(DISPID id, REFIID, LCID, WORD flags, DISPPARAMS* arguments, VARIANT* result,
                          EXCEPINFO*, UINT*) {
    // Picks the field once for both reading and writing; an unknown number ends here, before
    // anything is logged.
    std::wstring* field = id == kBorderWidth ? &border_width_ : id == kOverflow ? &overflow_ : id == kZoom ? &zoom_ : nullptr;
    if (field == nullptr) return DISP_E_MEMBERNOTFOUND;
    const std::string name = MemberName(kMembers, id);
    if (flags & DISPATCH_PROPERTYPUT) {
        std::wstring value;
        // A put whose argument cannot be used is logged as bad and leaves the old value in place.
        if (!PutArgument(flags, arguments, value)) {
            Record("bad put " + name);
            return DISP_E_PARAMNOTOPTIONAL;
        }
        Record("put " + name + "=" + Narrow(value));
        *field = value;
        return S_OK;
    }
    if (!(flags & DISPATCH_PROPERTYGET)) return DISP_E_MEMBERNOTFOUND;
    Record("get " + name);
    return ReturnString(result, *field);
}

double FakeStyle::Zoom() const {
    // _wtof gives 0 for text that is no number, so "normal" or an empty string falls back to 1,
    // while "1.5" gives 1.5.
    const double zoom = _wtof(zoom_.c_str());
    return zoom > 0 ? zoom : 1;
}

}  // namespace fake
