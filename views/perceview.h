#pragma once

// The perspective view's window procedure: the wire frame of the figures while no picture is
// held, the picture stretched to the client area (the rows of a running render as they
// finish), the orbit scroll bars that turn the look-at point about the eye, the caption with
// the client size, the Enter key that starts ray tracing, the rectangle dragged for the partial
// image save, and, while a render runs, its timer and the clicks that ask to cancel it.

#include "platform/windowsystem.h"

#include <cstdint>

namespace kestrix {

int32_t PERCEWNDPROC(ws::Window window, uint16_t message, uint16_t wParam, int32_t lParam);

// Paints the held picture, or the finished rows of a running render, stretched to the client
// area of the perspective view. False when there was a picture to show that could not be
// drawn (its pixels do not fill its size, or there is no memory to stretch it).
bool paintPerspectivePicture(ws::DC& dc);

// The dotted outline of a rectangle in client pixels, XOR with a black brush so the inside
// stays as it is; drawn twice it disappears.
void drawSelectionRect(int left, int top, int right, int bottom);

}  // namespace kestrix
