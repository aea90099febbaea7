#pragma once

// Figures chosen in the editing views: with Shift held, a click on a figure's wire frame takes
// that figure (the current figure in one-figure mode, toggled in multiple mode) and a drag draws
// a box that selects the figures wholly inside it (in multiple mode).

#include "model/figurestore.h"
#include "platform/windowsystem.h"
#include "views/viewstate.h"

#include <cstdint>
#include <vector>

namespace kestrix {

// How near a click must come to a segment of a wire frame, in client pixels.
inline constexpr int PICK_REACH = 5;

// The figure whose wire frame passes nearest the client pixel (px, py) of the view, within
// PICK_REACH; -1 when none does.
int16_t figureAt(ViewKind kind, int px, int py);
// The figures in use every point of which lies in the client rectangle between a and b.
std::vector<int16_t> figuresInBox(ViewKind kind, ViewPixel a, ViewPixel b);

// Shift and the left button in an editing view: the press starts a box, the moves stretch it,
// the release either picks the figure under a click or selects what the box holds.
void startBoxSelect(ViewKind kind, int px, int py);
void dragBoxSelect(ViewKind kind, int px, int py);
void endBoxSelect(ViewKind kind, int px, int py);

}  // namespace kestrix
