#pragma once

// Move point: choosing the point of the current figure that moves, shown by its marker in all
// four views.

namespace kestrix {

// Chooses the point (button 300 / 301 steps, stage 0, 1, 2, 4), sets sketch entry 0 and
// anchorPoint, and toggles the point marker in the views.
void selectPoint(int button, int stage);

}  // namespace kestrix
