#pragma once

// The modelling operations that the command dispatcher runs when an operation is ready: the
// spline and sweep generators, the revolve, the ready-made solids, the edit operations and the
// regular polygon. Each works on the global store, sketch buffer, anchorPoint, cursorPoint and
// the creation parameters.

#include <cstdint>

namespace kestrix {

// Splines: on entry the current figure holds sketchCount clicked points; on return it holds
// the curve from entry 0 and sketchCount is the number of curve points.
void buildOpenSpline();
void buildClosedSpline();
// Sweeps the profile of the sketch buffer along anchorPoint -> cursorPoint.
void sweepProfile();
// Turns the current profile about cursorPoint into a surface.
void revolveProfile();

// The ready-made solids, from anchorPoint to cursorPoint, into the current or next free slot.
void buildSphere();
void buildCone();
void buildCylinder();
void buildTetrahedron();
void buildHexahedron();
void buildOctahedron();
void buildDodecahedron();
void buildIcosahedron();

// Edit operations on the targets, with sketch entries 0 and 1 and cursorPoint.
void moveTargets();
void copyTargets();
void rotateTargets();
void scaleTargets();
// Move point: chooses the point (button 300 / 301 step, stage 0, 1, 2, 4) and moves it.
void selectPoint(int button, int stage);
void movePoint();

// The regular polygon of the polygon commit: anchorPoint is the centre, cursorPoint a corner.
void storePolygon();
// Removes repeated consecutive points of figure f while sketchCount points are written.
void removeRepeatedPoints(int16_t f);

}  // namespace kestrix
