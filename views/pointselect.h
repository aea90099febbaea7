#pragma once

// Move point: choosing the point of the current figure that moves, shown by its marker in all
// four views.

#include "resources/commands.h"

namespace kestrix {

// The stages of choosing the point, as selectPoint shows them with the point marker.
enum class PointStage {
    Start,     // the move starts: the first point, its marker drawn
    Step,      // ▲ or ▼: the marker removed, the point stepped, its marker drawn
    Remove,    // only the marker removed
    Continue,  // after a move: the point at the same index taken again, no marker drawn
};

// Chooses the point (the command of the ▲ or ▼ button steps it), sets sketch entry 0 and
// anchorPoint, and toggles the point marker in the views.
void selectPoint(Command button, PointStage stage);

}  // namespace kestrix
