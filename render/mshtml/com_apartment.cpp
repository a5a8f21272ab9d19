/*
 * Pairs a successful CoInitialize with one CoUninitialize, which must run on the same thread.
 */
#include "render/mshtml/com_apartment.h"

#include <objbase.h>

namespace vellis::mshtml {

ScopedComApartment::ScopedComApartment() : result_(CoInitialize(nullptr)) {}

ScopedComApartment::~ScopedComApartment() {
    if (entered()) CoUninitialize();
}

}  // namespace vellis::mshtml
