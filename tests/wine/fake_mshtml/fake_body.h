// The document's body: IHTMLElement and IHTMLElement2 (scroll size), and by
// name its style and scroll size.
#pragma once

#include <windows.h>
#include <mshtml.h>

#include <memory>

#include "counted.h"
#include "fake_script.h"
#include "fake_style.h"
#include "interface_stubs.h"

namespace fake {

// Both interface bases share the single count kept by Counted, so a reference taken through one
// may be released through the other.
class FakeBody final : public ElementStubs, public Element2Stubs, public Counted {
public:
    // The new body starts with one reference, which belongs to the creator and must be given back
    // with Release.
    explicit FakeBody(std::shared_ptr<const Script> script);

    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID id, void** object) override;
    ULONG STDMETHODCALLTYPE AddRef() override { return Retain(); }
    ULONG STDMETHODCALLTYPE Release() override { return Drop(); }

    HRESULT STDMETHODCALLTYPE GetTypeInfoCount(UINT* count) override;
    HRESULT STDMETHODCALLTYPE GetTypeInfo(UINT, LCID, ITypeInfo** info) override;
    HRESULT STDMETHODCALLTYPE GetIDsOfNames(REFIID, LPOLESTR* names, UINT count, LCID, DISPID* ids) override;
    HRESULT STDMETHODCALLTYPE Invoke(DISPID id, REFIID, LCID, WORD flags, DISPPARAMS* arguments, VARIANT* result,
                                     EXCEPINFO*, UINT*) override;

    HRESULT STDMETHODCALLTYPE get_scrollWidth(long* width) override;
    HRESULT STDMETHODCALLTYPE get_scrollHeight(long* height) override;

    // The zoom put on the body's style.
    double Zoom() const { return style_->Zoom(); }

private:
    // Private, so that the body can end only through Drop, which deletes it when the last
    // reference goes.
    ~FakeBody() override;

    std::shared_ptr<const Script> script_;
    // An owned reference, held from construction and released in the destructor; callers that get
    // the style through Invoke receive one of their own.
    FakeStyle* style_;
};

}  // namespace fake
