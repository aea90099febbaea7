#pragma once

// Moving about the three editing views beyond their scroll bars: the wheel zooms about the
// point under the pointer (in all three views, which share the zoom), the middle button drags
// the view, the keys zoom and pan, and the model can be framed whole. Everything here changes
// only the shared view parameters (the zoom and the origins) and the scroll bars that show them.

#include "model/figurestore.h"
#include "platform/windowsystem.h"
#include "views/viewstate.h"

#include <cstdint>

namespace kestrix {

// The zoom the wheel and the keys reach: a tenth of the field-of-view dialog's smallest value,
// and its largest.
inline constexpr int16_t ZOOM_CLOSEST = 23;
inline constexpr int16_t ZOOM_FARTHEST = 30000;

// The view half-extent after `notches` steps of zoom from `halfExtent` (positive: closer), each
// a fifth, kept within ZOOM_CLOSEST ... ZOOM_FARTHEST.
int16_t zoomedHalfExtent(int16_t halfExtent, int notches);

// Zooms all three views by `notches` steps; the model point under the client pixel (px, py) of
// the view of `kind` stays under it (to within half a model unit).
void zoomAt(ViewKind kind, int px, int py, int notches);
// The same about the centre of the view.
void zoomAtCentre(ViewKind kind, int notches);

// Moves what the view of `kind` shows by (dx, dy) client pixels, as a drag does: the origins
// of its two axes change, and with them the other views that share them.
void panByPixels(ViewKind kind, int dx, int dy);
// Moves the view's horizontal or vertical origin by `steps` pages (a tenth of the half-extent
// each), as the scroll bars' page steps do.
void panByPages(ViewKind kind, bool vertical, int steps);

// The middle button: a drag of the view from where it was pressed.
void startPan(ViewKind kind, int px, int py);
void dragPan(ViewKind kind, int px, int py);
void endPan();

// The smallest half-extent and the origins that show every figure in use (only the selected
// ones when `selectionOnly`), the lights that are on, the eye and the look-at point in all three
// views with a margin; nothing changes when there is nothing to show. Returns true when the
// views were framed.
bool frameModel(bool selectionOnly);

// The three views' scroll bars after a change of the zoom or the origins: their thumbs at the
// origins, and, closer in than the field-of-view dialog reaches, a range narrowed about the
// origin so that a pixel of thumb never moves the view by more than its own width.
void syncScrollBars();

// The three editing views repainted after a change of what they show.
void repaintEditingViews();

}  // namespace kestrix
