/*
 * Keeps one atomic count of live GDI objects, so that updates from several threads are not lost.
 */
#include <atomic>

#include "render/mshtml/gdi_tally.h"

namespace vellis::mshtml {
namespace {

std::atomic<long>& Live() {
    static std::atomic<long> live{0};
    return live;
}

}  // namespace

void TallyGdiObjectMade() { ++Live(); }
void TallyGdiObjectReleased() { --Live(); }
long LiveGdiObjects() { return Live(); }

}  // namespace vellis::mshtml
