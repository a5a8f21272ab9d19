/*
 * Fulfils the tally's interface without counting, so the owners' code stays the same.
 */
#include "render/mshtml/gdi_tally.h"

namespace vellis::mshtml {

void TallyGdiObjectMade() {}
void TallyGdiObjectReleased() {}
long LiveGdiObjects() { return 0; }

}  // namespace vellis::mshtml
