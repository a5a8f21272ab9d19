/*
 * Passes the picture's extent, in HIMETRIC units, to the document's OLE object, keeping the COM
 * apartment held meanwhile.
 */
#include "render/mshtml/page_view.h"

#include <utility>

namespace vellis::mshtml {

OlePageView::OlePageView(ApartmentHold apartment, ComRef<IOleObject> object)
    : apartment_(std::move(apartment)), object_(std::move(object)) {}

void OlePageView::SetExtent(HimetricSize extent) {
    SIZEL size = {extent.width, extent.height};
    object_->SetExtent(DVASPECT_CONTENT, &size);
}

}  // namespace vellis::mshtml
