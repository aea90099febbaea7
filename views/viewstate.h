#pragma once

// The shared parameters of the four views: zoom, grid, the shared scroll origins, the size of
// the perspective picture plane, and the pending orbit of the perspective view.

#include <cstdint>

namespace kestrix {

enum ViewKind : int16_t {
    VIEW_TOP = 1,
    VIEW_FRONT = 2,
    VIEW_SIDE = 3,
    VIEW_PERSPECTIVE = 4,
};

// The range of the editing views' scroll bars, (30000 - 230) / 2.
inline constexpr int16_t SCROLL_LIMIT = 14885;

struct ViewState {
    int16_t viewHalfExtent = 230;
    int16_t gridStep = 0;
    int16_t originX = 0;
    int16_t originY = 0;
    int16_t originZ = 0;
    int16_t referenceWidth = 480;
    int16_t referenceHeight = 414;
    int16_t orbitH = 0;
    int16_t orbitV = 0;
    int16_t orbitPending = 0;
};

extern ViewState viewState;

// The view state, the slice's row count, the face fill and the coordinate cross as at
// start-up (no render may be running).
void resetViewsState();

}  // namespace kestrix
