#pragma once

// Ray tracing from the menu (command 164): the render of the perspective view.

namespace kestrix {

// Runs the render driver for the perspective window's client size; the dispatcher has
// released any earlier picture and set perspectiveContent to 2.
void renderFromDispatcher();

}  // namespace kestrix
