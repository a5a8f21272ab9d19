// The document's drawing interface (IOleObject) as a PageView.
#pragma once

#include <ole2.h>
#include <wrl/client.h>

#include "render/html_engine.h"
#include "render/mshtml/com_apartment.h"

namespace vellis::mshtml {

class OlePageView final : public PageView {
public:
    OlePageView(ApartmentHold apartment, Microsoft::WRL::ComPtr<IOleObject> object);
    void SetExtent(HimetricSize extent) override;

private:
    ApartmentHold apartment_;  // declared first: left after the reference is released
    Microsoft::WRL::ComPtr<IOleObject> object_;
};

}  // namespace vellis::mshtml
