// Owners for the OLE values the engine handles: strings, variants, the
// exception record of IDispatch::Invoke and movable global memory.
#pragma once

#include <windows.h>
#include <oleauto.h>

#include "render/mshtml/unique_handle.h"

namespace vellis::mshtml {

struct BstrCloser {
    void operator()(BSTR text) const { SysFreeString(text); }
};
using UniqueBstr = UniqueHandle<BSTR, BstrCloser>;

struct GlobalCloser {
    void operator()(HGLOBAL block) const { GlobalFree(block); }
};
using UniqueGlobal = UniqueHandle<HGLOBAL, GlobalCloser>;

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
