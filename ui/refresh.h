#pragma once

// Repainting the views after a change, and the status line.

#include "model/figurestore.h"

#include <cstdint>
#include <string>

namespace kestrix {

// "X = %06d Y = %06d Z = %06d  Objects:%03d" with the coordinates and the figure count.
std::string statusLineText(int x, int y, int z, int figureCount);
// Writes the status line from statusCoords and the figure count.
void writeStatusLine();

// Repaints the perspective view and the three editing views, updates the menus and rewrites
// the status line.
void refreshAllViews();
// The same without the perspective view.
void refreshEditingViews();

}  // namespace kestrix
