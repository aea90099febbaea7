#pragma once

// The mapping placement window: the face chosen for a partial mapping drawn flat and square-on,
// and a line dragged from the window's centre that gives the direction in which the picture
// lies on the face. The release stores that direction as a unit vector in the face's plane in
// the working mapping entry and hands back to the pick with OK (302); a right click or Esc
// hands back with cancel (303).

#include "platform/surface.h"
#include "platform/windowsystem.h"
#include "raytrace/vec3.h"

#include <cstdint>

namespace kestrix {

int32_t MAPPINGWNDPROC(ws::Window window, uint16_t message, uint16_t wParam, int32_t lParam);

// Computes the frame of the working entry's face and draws its outline in magenta, centred and
// taking at most half the client width and height.
void drawFaceFlat(ws::DC& dc);
// The dotted XOR line from the client centre to (x, y); drawn twice it disappears.
void drawPlacementLine(int x, int y);
// The direction of the line from the centre to lineEnd as a unit vector of the face's plane:
// v straight up, w to the right, -v down, -w to the left, turned piecewise linearly between.
Vec3 turnPlacement();

}  // namespace kestrix
