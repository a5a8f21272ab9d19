// Owners for the COM and OLE values the engine handles: counted references,
// strings, movable global memory, and the two records that are cleared
// rather than closed (a VARIANT, the exception record of IDispatch::Invoke).
#pragma once

#include <windows.h>
#include <oleauto.h>
#include <unknwn.h>

#include "base/unique_handle.h"

namespace vellis::mshtml {

// One counted reference, released when it goes.
template <typename Interface>
using ComRef = UniqueHandle<Interface*, CallRelease>;

// A second reference to an object the caller holds.
template <typename Interface>
ComRef<Interface> AddReference(Interface* object) {
    if (object) object->AddRef();
    return ComRef<Interface>(object);
}

// The object's `To` interface into `to`, which is released first.
template <typename To, typename From>
HRESULT QueryInto(From* from, ComRef<To>& to) {
    if (from == nullptr) {
        to.reset();
        return E_POINTER;
    }
    return from->QueryInterface(__uuidof(To), reinterpret_cast<void**>(to.put()));
}

using UniqueBstr = UniqueHandle<BSTR, CallOnClose<SysFreeString>>;
using UniqueGlobal = UniqueHandle<HGLOBAL, CallOnClose<GlobalFree>>;

// A VARIANT that is cleared (releasing what it holds) when it goes away.
class UniqueVariant {
public:
    UniqueVariant() { VariantInit(&value_); }
    ~UniqueVariant() { VariantClear(&value_); }
    UniqueVariant(const UniqueVariant&) = delete;
    UniqueVariant& operator=(const UniqueVariant&) = delete;

    VARIANT* get() { return &value_; }
    const VARIANT& operator*() const { return value_; }
    const VARIANT* operator->() const { return &value_; }

private:
    VARIANT value_;
};

// The exception record that Invoke may fill; its strings are freed with it.
class ExceptionRecord {
public:
    ExceptionRecord() : value_{} {}
    ~ExceptionRecord() {
        SysFreeString(value_.bstrSource);
        SysFreeString(value_.bstrDescription);
        SysFreeString(value_.bstrHelpFile);
    }
    ExceptionRecord(const ExceptionRecord&) = delete;
    ExceptionRecord& operator=(const ExceptionRecord&) = delete;

    EXCEPINFO* get() { return &value_; }

private:
    EXCEPINFO value_;
};

}  // namespace vellis::mshtml
