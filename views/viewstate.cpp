/*
 * Holds the shared view settings and returns them, with the slice, cross, perspective and
 * placement state, to their start-up values.
 */
#include "views/viewstate.h"

#include "views/drawing.h"
#include "views/perceview.h"
#include "views/placement.h"
#include "views/slice.h"
#include "views/viewcursor.h"

namespace kestrix {

ViewState viewState;

void resetViewsState()
{
    viewState = ViewState{};
    sliceRows = 0;
    faceVertexCount = 0;
    crossAt = {};
    crossWas = {};
    resetPerspectiveView();
    resetPlacement();
}

}  // namespace kestrix
