#pragma once

// The edit operations on the targets (move, copy, rotate, scale) and move point, with the
// helpers shared with the views: the points of a figure that an edit visits, and the stepping
// of the point chosen for move point. The program passes sketch entries 0 and 1 and
// cursorPoint as the points; an edit whose result would not fit is refused before anything is
// written (a caution, false, the store as it was).

#include "model/figurestore.h"
#include "model/orient.h"

#include <cstdint>

namespace kestrix {

struct ModelState;

// Moves the targets by to - from.
bool moveTargets(FigureStore& store, ModelPoint from, ModelPoint to);
// Copies the targets, moved by to - from, into free slots; with none left the input mode
// ends (cautionNoFreeSlot).
bool copyTargets(ModelState& state, ModelPoint from, ModelPoint to);
// Turns the targets about `centre` so that the direction to `start` goes to `to`; about the
// axis of the view the user works in when the turn is a half turn.
bool rotateTargets(FigureStore& store, ModelPoint start, ModelPoint centre, ModelPoint to,
                   ViewAxis axis);
// Scales the targets about `centre` per axis by the ratio of (to - centre) to
// (reference - centre).
bool scaleTargets(FigureStore& store, ModelPoint centre, ModelPoint reference, ModelPoint to);
// Moves every copy of the current figure's point at pointIndex to `to`.
bool movePoint(FigureStore& store, int16_t pointIndex, ModelPoint to);

// The highest entry an edit may visit in the figure: lastIndex, kept inside the arrays.
int lastVisitedEntry(const Figure& figure);
// The last point of the figure as ▲ wraps to it from entry 0 (never below 0).
int16_t lastPointIndex(const Figure& figure);
// A step of the point index: back (the ▲ button), forward (▼), or none.
enum class PointStep { None, Back, Forward };
// Steps `index` in the figure, wrapping at the ends and stepping over the row marker. Returns
// the new index.
int16_t stepPointIndex(const Figure& figure, int16_t index, PointStep step);

}  // namespace kestrix
