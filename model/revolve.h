#pragma once

// The surface of revolution of the current profile.

#include "model/orient.h"

namespace kestrix {

// Turns the current profile about cursorPoint, about the axis of the view the user works in,
// into a surface. A result that would not fit is refused (a caution, false, nothing written).
bool revolveProfile(ViewAxis axis);

}  // namespace kestrix
