#pragma once

// The perspective view's window procedure, as far as the ray tracer needs it: the picture
// stretched to the client area (the rows of a running render as they finish), the Enter key
// that starts ray tracing, and, while a render runs, its timer and the clicks that ask to
// cancel it, handed to the render.

#include "platform/windowsystem.h"

#include <cstdint>

namespace kestrix {

// The timer of a running render on the perspective view.
inline constexpr int RENDER_TIMER_ID = 164;

// What a running render takes from the perspective view; null members while none runs.
struct PerspectiveRenderHooks {
    // The render's timer ticked.
    void (*timer)() = nullptr;
    // A left double click, a right click or a right double click.
    void (*cancelClick)() = nullptr;
};
void setPerspectiveRenderHooks(const PerspectiveRenderHooks& hooks);

int32_t PERCEWNDPROC(ws::Window window, uint16_t message, uint16_t wParam, int32_t lParam);

// Paints the held picture, or the finished rows of a running render, stretched to the client
// area of the perspective view.
void paintPerspectivePicture(ws::DC& dc);

}  // namespace kestrix
