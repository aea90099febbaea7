#pragma once

// The modelling operations that the command dispatcher runs when an operation is ready: the
// spline and sweep generators, the revolve, the ready-made solids, the edit operations and the
// regular polygon. Each works on the global store, sketch buffer, anchorPoint, cursorPoint and
// the creation parameters.
//
// An operation whose result would not fit (more entries than a figure or the sketch buffer
// holds, a coordinate outside -32767 ... 32767, an X that reads as a marker) is refused before
// it writes anything: it shows a caution and returns false, and the store is as it was. The
// caller then skips what it would do after a stored result (kind, lastIndex, UNDO, the count).

#include <cstdint>

namespace kestrix {

// Index of the point chosen for move point, in currentFigure.
extern int16_t pointIndex;

// Splines: on entry the current figure holds sketchCount clicked points; on return it holds
// the curve from entry 0 and sketchCount is the number of curve points (no end mark written).
bool buildOpenSpline();
bool buildClosedSpline();
// Sweeps the profile of the sketch buffer along sketch entry 0 -> cursorPoint in SWEEP_DATA
// steps; writes the rows, the markers and lastIndex of the current figure.
bool sweepProfile();
// Turns the current profile about cursorPoint (the focused view's axis) into a surface.
bool revolveProfile();

// The ready-made solids, from anchorPoint to cursorPoint, into the current or next free slot.
// They store the whole figure (kind, lastIndex, count, singleSelect, the sound cue).
bool buildSphere();
bool buildCone();
bool buildCylinder();
bool buildTetrahedron();
bool buildHexahedron();
bool buildOctahedron();
bool buildDodecahedron();
bool buildIcosahedron();

// Edit operations on the targets, with sketch entries 0 and 1 and cursorPoint.
bool moveTargets();
bool copyTargets();
bool rotateTargets();
bool scaleTargets();
// Move point: chooses the point (button 300 / 301 steps, stage 0, 1, 2, 4), sets sketch entry
// 0 and anchorPoint, and toggles the point marker in the views. It draws, so it is defined
// with the views (views/pointselect.cpp).
void selectPoint(int button, int stage);
// Moves every copy of the point at pointIndex to cursorPoint.
bool movePoint();

// The regular polygon of the polygon commit: anchorPoint is the centre, cursorPoint a corner;
// writes POLYGON_DATA + 1 points and the end mark into the current figure.
bool storePolygon();
// Removes repeated consecutive points of figure f while sketchCount points are written.
void removeRepeatedPoints(int16_t f);

}  // namespace kestrix
