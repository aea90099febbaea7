#pragma once

// The faces a partial mapping can be placed on, stepped through with ▲ and ▼: each face is
// numbered as the tessellation numbers the polygons it traces, so the face highlighted is the
// face the renderer maps.

#include "model/figurestore.h"

#include <cstdint>
#include <vector>

namespace kestrix {

// One face of a figure: the entry indices of its polygon in drawing order (a quad repeats its
// first index at the end, a cap lists its whole closed row) and the face number the
// tessellation gives it.
struct FigureFace {
    int16_t face = 0;
    std::vector<int16_t> entries;
};

// Face p of the pick's numbering: 0 the cap of row 0, then for each strip e the quads
// e·L + 1 ... e·L + L - 1 and the cap of row e + 1 at e·L + L, L being the row length. Empty
// when p names no face: a cap of a row that is not closed, a strip the figure does not have,
// or a polygon longer than a mapping entry holds. A figure without rows offers its polygon as
// face 0 when it is closed.
FigureFace faceOfFigure(const Figure& figure, int p);

// The stages of the face pick, as highlightFace shows them.
enum class FaceStage {
    Start,   // the pick starts: face p is filled, nothing is shown before it
    Step,    // ▲ or ▼: the fill shown so far is removed, then face p is filled
    Remove,  // the pick is given up: the fill shown is removed, nothing is filled
};

// Fills face p of the current figure in the four views and stores it in the working mapping
// entry, removing the fill shown so far as the stage says. A face that does not exist leaves
// the one shown before, and the working entry, as they were.
void highlightFace(int16_t p, FaceStage stage);

}  // namespace kestrix
