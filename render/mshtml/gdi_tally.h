// A tally of the GDI objects the engine holds (screen and memory contexts,
// bitmaps), kept by their owners. Wine counts no GDI objects per process, so
// the tests count them here: the test build's engine tallies, the shipped
// module's does nothing (gdi_tally_counted.cpp or gdi_tally_uncounted.cpp,
// chosen by the build).
#pragma once

namespace vellis::mshtml {

void TallyGdiObjectMade();
void TallyGdiObjectReleased();

// Made and not yet released; 0 where nothing is counted.
long LiveGdiObjects();

}  // namespace vellis::mshtml
