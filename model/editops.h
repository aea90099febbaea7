#pragma once

// Helpers of the edit operations shared with the views: the points of a figure that an edit
// visits, and the stepping of the point chosen for move point.

#include "model/figurestore.h"

#include <cstdint>

namespace kestrix {

// The highest entry an edit may visit in the figure: lastIndex, kept inside the arrays.
int lastVisitedEntry(const Figure& figure);
// The last point of the figure as ▲ wraps to it from entry 0 (never below 0).
int16_t lastPointIndex(const Figure& figure);
// Steps `index` in the figure: button 300 (▲) back, 301 (▼) forward, wrapping at the ends and
// stepping over the row marker; any other button leaves it. Returns the new index.
int16_t stepPointIndex(const Figure& figure, int16_t index, int button);

}  // namespace kestrix
