#pragma once

// The regular polygon of the polygon tool: an ellipse-inscribed polygon in the X-Y plane at
// the height of its centre.

#include "model/figurestore.h"

#include <cstdint>
#include <vector>

namespace kestrix {

// A vertex of the outline, truncated toward zero but not yet limited to 16 bits.
struct OutlinePoint {
    int32_t x = 0;
    int32_t y = 0;
    int32_t z = 0;
};

// The N + 1 vertices (the last repeats the first) of the polygon of `corners` corners with
// centre B and corner A: radii |A.x - B.x| along X and |A.y - B.y| along Y, the first vertex
// straight below the centre unless the corner lies below it.
std::vector<OutlinePoint> polygonOutline(ModelPoint centre, ModelPoint corner, int corners);

// The regular polygon of the polygon commit (the program passes anchorPoint as the centre and
// cursorPoint as a corner); writes POLYGON_DATA + 1 points and the end mark into the current
// figure.
bool storePolygon(FigureStore& store, ModelPoint centre, ModelPoint corner, int16_t polygonData);

}  // namespace kestrix
