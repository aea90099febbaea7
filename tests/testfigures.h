#pragma once

// Figures the tests of the face pick, the placement window and partial mappings share.

#include "model/figurestore.h"
#include "raytrace/tessellate.h"

namespace kestrix::testing {

// Two closed square rows of five points, 40 units wide, at heights 0 and 30: face 0 is the
// bottom (normal +Z as its points run), face 1 the wall in the plane Y = 0.
inline Figure squareBox()
{
    Figure f;
    const ModelPoint row[5] = {{0, 0, 0}, {40, 0, 0}, {40, 40, 0}, {0, 40, 0}, {0, 0, 0}};
    for (int k = 0; k < 5; ++k) {
        f.setEntry(meshEntry(5, 0, k), row[k]);
        f.setEntry(meshEntry(5, 1, k), {row[k].x, row[k].y, 30});
    }
    f.setMarker(5, ROW_MARK);
    f.setMarker(11, END_MARK);
    f.lastIndex = 12;
    f.kind = FIGURE_SURFACE;
    return f;
}

}  // namespace kestrix::testing
