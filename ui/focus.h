#pragma once

// The axis of the editing view the user works in: the turns of the rotate and revolve
// operations go about it.

#include "model/orient.h"
#include "platform/windowsystem.h"

namespace kestrix {

// The top view turns about Z, the front view about Y, the side view about X; other windows Z.
ViewAxis axisOfWindow(ws::Window window);
// The axis of the orthographic view that has the focus; Z when none of them has it.
ViewAxis focusedViewAxis();

}  // namespace kestrix
