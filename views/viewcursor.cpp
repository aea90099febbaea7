/*
 * Turns a mouse position into a model point and passes it on to the status line, pointerPoint and
 * the cross. updateCursor replaces two axes of statusCoords, which carries the third from call to
 * call, and hands the whole point to updateCursorTo.
 */
#include "views/viewcursor.h"

#include "platform/windowsystem.h"
#include "ui/refresh.h"
#include "ui/uistate.h"
#include "views/drawing.h"
#include "views/viewgeometry.h"

namespace kestrix {

void updateCursor(ViewKind kind, int px, int py)
{
    if (kind != VIEW_TOP && kind != VIEW_FRONT && kind != VIEW_SIDE)
        return;
    const ws::Size client = ws::GetClientSize(windowOfView(kind));
    const ViewCoords c = pointerToModel(kind, px, py, client.width, client.height);
    switch (kind) {
        case VIEW_TOP:
            ui.statusCoords.x = c.horizontal;
            ui.statusCoords.y = c.vertical;
            break;
        case VIEW_FRONT:
            ui.statusCoords.x = c.horizontal;
            ui.statusCoords.z = c.vertical;
            break;
        default:
            ui.statusCoords.y = c.horizontal;
            ui.statusCoords.z = c.vertical;
            break;
    }
    updateCursorTo({ui.statusCoords.x, ui.statusCoords.y, ui.statusCoords.z});
}

void updateCursorTo(ModelPoint point)
{
    ui.statusCoords = {point.x, point.y, point.z};
    writeStatusLine();
    ui.pointerPoint = point;
    views.crossAt = ui.pointerPoint;
    if (ui.flags.coordDisplayOn != 0)
        moveCoordinateCross();
    // Set only after moveCoordinateCross, so that the previous position is still here during the
    // move; it follows even with the display off.
    views.crossWas = views.crossAt;
}

}  // namespace kestrix
