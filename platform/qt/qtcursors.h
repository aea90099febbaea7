#pragma once

// Cursors and the icon of the program on Qt, from the images in resources/cursors.

#include "platform/windowsystem.h"
#include "resources/cursors.h"

#include <QCursor>
#include <QIcon>
#include <QImage>

namespace kestrix::ws::qt {

// The Qt cursor of a cursor kind (the four standard shapes, or one of "proj1" ... "proj5").
QCursor cursorFor(Cursor cursor);
// Takes back whatever SetCursor chose: the class cursor, the arrow, shows again.
void restoreClassCursor();

// An image of the program's own cursor (transparent, black and white pixels).
QImage cursorImage(const resources::CursorImage& cursor);
QImage iconImage(const resources::IconImage& icon);
QIcon programIcon();

}  // namespace kestrix::ws::qt
