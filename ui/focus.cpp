/*
 * Chooses a turning axis from the window that has the focus; anything but front or side gives Z.
 */
#include "ui/focus.h"

namespace kestrix {

ViewAxis axisOfWindow(ws::Window window)
{
    switch (window) {
        case ws::Window::Front:
            return ViewAxis::Y;
        case ws::Window::Side:
            return ViewAxis::X;
        default:
            return ViewAxis::Z;
    }
}

ViewAxis focusedViewAxis()
{
    return axisOfWindow(ws::GetFocus());
}

}  // namespace kestrix
