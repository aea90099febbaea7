#pragma once

// The cursor of the editing views: the model point under the mouse while the left button is
// held, shown in the status line and, with the coordinate display on, by the cross.

#include "model/figurestore.h"
#include "views/viewstate.h"

namespace kestrix {

// A mouse movement with the left button held at client pixel (px, py) of an editing view:
// the two coordinates the view shows go into statusCoords (the third keeps what another view
// gave it), the status line is rewritten, pointerPoint and crossAt follow, and the cross moves
// when the coordinate display is on.
void updateCursor(ViewKind kind, int px, int py);
// The same for a model point given whole (a typed point): all three coordinates.
void updateCursorTo(ModelPoint point);

}  // namespace kestrix
