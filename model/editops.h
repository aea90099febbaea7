#pragma once

// The edit operations on the targets (move, copy, rotate, scale) and move point, with the
// helpers shared with the views: the points of a figure that an edit visits, and the stepping
// of the point chosen for move point. The operations read sketch entries 0 and 1 and
// cursorPoint; one whose result would not fit is refused before anything is written (a
// caution, false, the store as it was).

#include "model/figurestore.h"
#include "model/orient.h"

#include <cstdint>

namespace kestrix {

bool moveTargets();
bool copyTargets();
// Turns about the axis of the view the user works in when the turn is a half turn.
bool rotateTargets(ViewAxis axis);
bool scaleTargets();
// Moves every copy of the point at pointIndex to cursorPoint.
bool movePoint();

// The highest entry an edit may visit in the figure: lastIndex, kept inside the arrays.
int lastVisitedEntry(const Figure& figure);
// The last point of the figure as ▲ wraps to it from entry 0 (never below 0).
int16_t lastPointIndex(const Figure& figure);
// Steps `index` in the figure: button 300 (▲) back, 301 (▼) forward, wrapping at the ends and
// stepping over the row marker; any other button leaves it. Returns the new index.
int16_t stepPointIndex(const Figure& figure, int16_t index, int button);

}  // namespace kestrix
