// IDispatch by name tables, for the fake's scriptable objects.
#pragma once

#include <windows.h>
#include <oleauto.h>

#include <string>

namespace fake {

struct Member {
    const wchar_t* name;
    DISPID id;
};

template <size_t N>
HRESULT FindMembers(const Member (&members)[N], LPOLESTR* names, UINT count, DISPID* ids) {
    if (names == nullptr || ids == nullptr || count == 0) return E_INVALIDARG;
    HRESULT result = S_OK;
    for (UINT i = 0; i < count; ++i) ids[i] = DISPID_UNKNOWN;
    for (const Member& member : members) {
        if (lstrcmpiW(member.name, names[0]) == 0) ids[0] = member.id;
    }
    if (ids[0] == DISPID_UNKNOWN) result = DISP_E_UNKNOWNNAME;
    return result;
}

template <size_t N>
std::string MemberName(const Member (&members)[N], DISPID id) {
    for (const Member& member : members) {
        if (member.id == id) return std::string(member.name, member.name + lstrlenW(member.name));
    }
    return "?";
}

// A string result.
inline HRESULT ReturnString(VARIANT* result, const std::wstring& text) {
    if (result == nullptr) return E_POINTER;
    VariantInit(result);
    result->vt = VT_BSTR;
    result->bstrVal = SysAllocStringLen(text.data(), static_cast<UINT>(text.size()));
    return result->bstrVal ? S_OK : E_OUTOFMEMORY;
}

// An object result; takes a new reference on `object` (which may be null).
inline HRESULT ReturnObject(VARIANT* result, IDispatch* object) {
    if (result == nullptr) return E_POINTER;
    VariantInit(result);
    result->vt = VT_DISPATCH;
    result->pdispVal = object;
    if (object) object->AddRef();
    return S_OK;
}

inline HRESULT ReturnLong(VARIANT* result, long value) {
    if (result == nullptr) return E_POINTER;
    VariantInit(result);
    result->vt = VT_I4;
    result->lVal = value;
    return S_OK;
}

// The one string of a property put as OLE Automation passes it: one argument,
// named DISPID_PROPERTYPUT. False for anything else.
inline bool PutArgument(WORD flags, const DISPPARAMS* arguments, std::wstring& value) {
    if (flags != DISPATCH_PROPERTYPUT || arguments == nullptr || arguments->cArgs != 1 ||
        arguments->cNamedArgs != 1 || arguments->rgdispidNamedArgs == nullptr ||
        arguments->rgdispidNamedArgs[0] != DISPID_PROPERTYPUT || arguments->rgvarg[0].vt != VT_BSTR) {
        return false;
    }
    const BSTR text = arguments->rgvarg[0].bstrVal;
    value.assign(text ? text : L"", text ? SysStringLen(text) : 0);
    return true;
}

inline std::string Narrow(const std::wstring& text) {
    std::string narrow;
    for (wchar_t c : text) narrow += c < 0x80 ? static_cast<char>(c) : '?';
    return narrow;
}

}  // namespace fake
