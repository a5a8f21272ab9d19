// The document's drawing interface (IOleObject) as a PageView.
#pragma once

#include <ole2.h>

#include "render/html_engine.h"
#include "render/mshtml/com_apartment.h"
#include "render/mshtml/com_owners.h"

namespace vellis::mshtml {

class OlePageView final : public PageView {
public:
    OlePageView(ApartmentHold apartment, ComRef<IOleObject> object);
    void SetExtent(HimetricSize extent) override;

private:
    ApartmentHold apartment_;  // declared first: left after the reference is released
    ComRef<IOleObject> object_;
};

}  // namespace vellis::mshtml
