#pragma once

// The window procedure of the top, front and side views: scrolling over the shared origins,
// the cursor moved with the left button held, the right-click protocol that enters points,
// executes operations, steps back and cancels, the repaint with the input in progress, and
// the rubber band kept across focus changes.

#include "model/figurestore.h"
#include "platform/windowsystem.h"

#include <cstdint>

namespace kestrix {

int32_t TOPWNDPROC(ws::Window window, uint16_t message, uint16_t wParam, int32_t lParam);
int32_t FRONTWNDPROC(ws::Window window, uint16_t message, uint16_t wParam, int32_t lParam);
int32_t SIDEWNDPROC(ws::Window window, uint16_t message, uint16_t wParam, int32_t lParam);
// Installs the three procedures on their windows.
void installEditingViewProcs();

// The outline of the regular polygon with centre and corner (in the X-Y plane at the centre's
// height) as rubber lines in one editing window; drawn twice it disappears.
void drawPolygonRubber(ModelPoint centre, ModelPoint corner, ws::Window window);

// The mode sets the editing views act on.
bool inStage1TwoClick(int16_t editMode);
bool inStage2TwoClick(int16_t editMode);
// True while mouse movements drag a rubber band from anchorPoint.
bool inRubberModes();

// True when a right click in an editing view would place a point (or start the sweep's vector,
// which the left button starts).
bool takesPoint();
// A point given whole (typed): the cursor goes there as a drag would take it, and the view
// places it as its right click would.
void placeTypedPoint(ws::Window view, ModelPoint point);

}  // namespace kestrix
