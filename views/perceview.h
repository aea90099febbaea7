#pragma once

// The perspective view's window procedure: the wire frame of the figures while no picture is
// held, the picture stretched to the client area (the rows of a running render as they
// finish), the Enter key that starts ray tracing, and, while a render runs, its timer and the
// clicks that ask to cancel it.

#include "platform/windowsystem.h"

#include <cstdint>

namespace kestrix {

int32_t PERCEWNDPROC(ws::Window window, uint16_t message, uint16_t wParam, int32_t lParam);

// Paints the held picture, or the finished rows of a running render, stretched to the client
// area of the perspective view.
void paintPerspectivePicture(ws::DC& dc);

}  // namespace kestrix
