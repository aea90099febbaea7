#pragma once

// How model space is shown in the views: the mapping of an editing view (model units, the
// view's origin at the centre, values growing right and up) and of the perspective picture
// plane, the grid dots, and the model point under a mouse position.

#include "platform/devicemapping.h"
#include "platform/surface.h"
#include "platform/windowsystem.h"
#include "views/viewstate.h"

#include <cstdint>

namespace kestrix {

// The window of a view kind, and the kind of a view window (0 for other windows).
ws::Window windowOfView(ViewKind kind);
int16_t viewKindOf(ws::Window window);

// The mapping of model units (editing kinds) or picture units (perspective) onto a client area
// of width x height pixels, and the same prepared on dc for drawing.
ws::DeviceMapping viewMapping(ViewKind kind, int width, int height);
void setViewMapping(ws::DC& dc, ViewKind kind, int width, int height);

// The fewest pixels between two grid dots, and the colour the dots are drawn with (XOR): light
// blue-grey on white, paler than the figures.
inline constexpr double GRID_DOT_SPACING = 4.0;
inline constexpr ws::Colour GRID_DOT_XOR{80, 80, 40};

// Draws the grid of an editing view (gridStep apart from the view's centre) with XOR, in a
// mapping of its own; where gridStep comes to fewer than GRID_DOT_SPACING pixels, only every
// n-th dot that keeps them that far apart.
void drawGridDots(ws::DC& dc, int width, int height);

// The two model coordinates a view shows (top X, Y; front X, Z; side Y, Z).
struct ViewCoords {
    int16_t horizontal = 0;
    int16_t vertical = 0;
    bool operator==(const ViewCoords&) const = default;
};

// The model coordinates under the client pixel (px, py), snapped toward the view's centre
// when a grid is on. Results stay within -32767 ... 32767, and an X never takes the row
// marker's value, so a clicked point can always be stored.
ViewCoords pointerToModel(ViewKind kind, int px, int py, int width, int height);

}  // namespace kestrix
