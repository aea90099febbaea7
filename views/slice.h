#pragma once

// Slice shape editing: the user places a new position for every point of the previous row,
// and each completed set of positions becomes a new row of the current figure.

#include "platform/surface.h"
#include "views/viewstate.h"

#include <cstdint>

namespace kestrix {

// The row length L: the number of points of the profile the slice began with (the index of
// the first marker of the current figure).
int sliceRowLength();
// True when the profile counts as closed: its first and last points are the same point. The
// last point of each new row is then a copy of the row's first.
bool sliceProfileClosed();

// A right click in an editing view: places the cursor as the next point of the row, and
// appends the row when it is complete. A row that would not fit into the figure is refused
// with a caution.
void slicePlacePoint();
// A Ctrl + right click: takes back the last point, or the last row, or leaves the slice.
void sliceStepBack();
// Appends the sketch row after the figure's last row.
void appendSliceRow();
// In the repaint of an editing view: the marks of the placed points and of the next point,
// and the rubber band from it to the cursor.
void drawSliceMarks(ws::DC& dc, ViewKind kind);

}  // namespace kestrix
