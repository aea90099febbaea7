/*
 * Turns a mouse position in an editing view into the current model point and passes it to the
 * status line, pointerPoint and the coordinate cross. The point is assembled in statusCoords,
 * which keeps the coordinate that the view can't show.
 */
#include "views/viewcursor.h"

#include "platform/windowsystem.h"
#include "ui/refresh.h"
#include "ui/uistate.h"
#include "views/drawing.h"
#include "views/viewgeometry.h"

namespace kestrix {

ModelPoint crossAt;
ModelPoint crossWas;

void updateCursor(ViewKind kind, int px, int py)
{
    if (kind != VIEW_TOP && kind != VIEW_FRONT && kind != VIEW_SIDE)
        return;
    const ws::Size client = ws::GetClientSize(windowOfView(kind));
    const ViewCoords c = pointerToModel(kind, px, py, client.width, client.height);
    switch (kind) {
        case VIEW_TOP:
            statusCoords.x = c.horizontal;
            statusCoords.y = c.vertical;
            break;
        case VIEW_FRONT:
            statusCoords.x = c.horizontal;
            statusCoords.z = c.vertical;
            break;
        default:
            statusCoords.y = c.horizontal;
            statusCoords.z = c.vertical;
            break;
    }
    writeStatusLine();
    pointerPoint = {statusCoords.x, statusCoords.y, statusCoords.z};
    crossAt = pointerPoint;
    if (shellState.coordDisplayOn != 0)
        moveCoordinateCross();
    // Set only after the move, so that crossWas still holds the former position while the cross is
    // being moved.
    crossWas = crossAt;
}

}  // namespace kestrix
