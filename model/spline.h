#pragma once

// Splines and sweeps of the profile being drawn. Each works on the global store, the sketch
// buffer, cursorPoint and the creation parameters; a result that would not fit is refused
// before anything is written (a caution, false, the store as it was).

#include <cstdint>

namespace kestrix {

// Splines: on entry the current figure holds sketchCount clicked points; on return it holds
// the curve from entry 0 and sketchCount is the number of curve points (no end mark written).
bool buildOpenSpline();
bool buildClosedSpline();
// Sweeps the profile of the sketch buffer along sketch entry 0 -> cursorPoint in SWEEP_DATA
// steps; writes the rows, the markers and lastIndex of the current figure.
bool sweepProfile();
// Removes repeated consecutive points of figure f while sketchCount points are written.
void removeRepeatedPoints(int16_t f);

}  // namespace kestrix
