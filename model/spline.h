#pragma once

// Splines and sweeps of the profile being drawn. Each works on the store, the sketch buffer and
// the creation parameters it is given; a result that would not fit is refused before anything
// is written (a caution, false, the store as it was).

#include "model/figurestore.h"
#include "model/scene.h"

#include <cstdint>

namespace kestrix {

// Splines: on entry the current figure holds sketchCount clicked points; on return it holds
// the curve from entry 0 and sketchCount is the number of curve points (no end mark written).
bool buildOpenSpline(FigureStore& store, SketchBuffer& sketch, const CreationParams& creation);
bool buildClosedSpline(FigureStore& store, SketchBuffer& sketch, const CreationParams& creation);
// Sweeps the profile of the sketch buffer along sketch entry 0 -> `to` (the program passes
// cursorPoint) in SWEEP_DATA steps; writes the rows, the markers and lastIndex of the current
// figure.
bool sweepProfile(FigureStore& store, const SketchBuffer& sketch, ModelPoint to,
                  const CreationParams& creation);
// Removes repeated consecutive points of figure f while sketchCount points are written.
void removeRepeatedPoints(FigureStore& store, SketchBuffer& sketch, int16_t f);

}  // namespace kestrix
