/*
 * Plays the body of a page, answering from a script shared with its creator. The scroll size can
 * be reached in two ways, by name through GetIDsOfNames and Invoke or through the IHTMLElement2
 * getters, and the two log different texts so that tests can tell them apart. Only the getters
 * obey no_scroll; reads by name still give the scripted numbers. The style is reached by name and
 * lives as long as the body holds its reference.
 */
#include "fake_body.h"

#include <utility>

#include "dispatch_names.h"

namespace fake {
namespace {

enum : DISPID { kStyle = 1, kScrollWidth = 2, kScrollHeight = 3 };
const Member kMembers[] = {{L"style", kStyle}, {L"scrollWidth", kScrollWidth}, {L"scrollHeight", kScrollHeight}};

}  // namespace

FakeBody::FakeBody(std::shared_ptr<const Script> script) : script_(std::move(script)), style_(new FakeStyle()) {}

FakeBody::~FakeBody() { style_->Release(); }

HRESULT FakeBody::QueryInterface(REFIID id, void** object) {
    if (object == nullptr) return E_POINTER;
    *object = nullptr;
    // Both bases lead to IUnknown, so it is always answered through IHTMLElement: COM identity
    // requires the same pointer each time.
    if (id == IID_IUnknown || id == IID_IDispatch || id == __uuidof(IHTMLElement)) {
        *object = static_cast<IHTMLElement*>(this);
    } else if (id == __uuidof(IHTMLElement2) && !script_->no_element2) {
        *object = static_cast<IHTMLElement2*>(this);
    } else {
        return E_NOINTERFACE;
    }
    AddRef();
    return S_OK;
}

HRESULT FakeBody::GetTypeInfoCount(UINT* count) {
    if (count) *count = 0;
    return S_OK;
}

HRESULT FakeBody::GetTypeInfo(UINT, LCID, ITypeInfo** info) {
    if (info) *info = nullptr;
    return E_NOTIMPL;
}

HRESULT FakeBody::GetIDsOfNames(REFIID, LPOLESTR* names, UINT count, LCID, DISPID* ids) {
    return FindMembers(kMembers, names, count, ids);
}

HRESULT FakeBody::Invoke(DISPID id, REFIID, LCID, WORD flags, DISPPARAMS*, VARIANT* result, EXCEPINFO*, UINT*) {
    // The flags are a bit mask, so a get combined with a method call passes, while a plain put is
    // refused.
    if (!(flags & DISPATCH_PROPERTYGET)) return DISP_E_MEMBERNOTFOUND;
    switch (id) {
        case kStyle:
            Record("get style");
            return ReturnObject(result, style_);
        case kScrollWidth:
            Record("get scrollWidth");
            return ReturnLong(result, script_->scroll_width);
        case kScrollHeight:
            Record("get scrollHeight");
            return ReturnLong(result, script_->scroll_height);
        default:
            return DISP_E_MEMBERNOTFOUND;
    }
}

HRESULT FakeBody::get_scrollWidth(long* width) {
    Record("get_scrollWidth");
    if (width == nullptr) return E_POINTER;
    // The call is recorded before it can fail, so failed reads show in the log too.
    if (script_->no_scroll) return E_FAIL;
    *width = script_->scroll_width;
    return S_OK;
}

HRESULT FakeBody::get_scrollHeight(long* height) {
    Record("get_scrollHeight");
    if (height == nullptr) return E_POINTER;
    if (script_->no_scroll) return E_FAIL;
    *height = script_->scroll_height;
    return S_OK;
}

}  // namespace fake
