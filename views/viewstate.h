#pragma once

// The views' state, one object, `views`: the shared parameters of the four views (zoom, grid,
// the shared scroll origins, the size of the perspective picture plane, the pending orbit of
// the perspective view), the slice's row count, the face fill, the coordinate cross, the
// mapping placement window's frame and line, the perspective view's selection, the render
// shown in the perspective view, its samples and the live preview.
//
// Who writes it: the views' window procedures, the shell's screen commands and settings (the
// parameters and the origins), the render in the perspective view (views/perspectiverender.h),
// the live preview (views/livepreview.h), the render menu's commands, and the program's reset.

#include "model/figurestore.h"
#include "platform/windowsystem.h"
#include "raytrace/vec3.h"

#include <chrono>
#include <cstdint>
#include <memory>

namespace kestrix {

enum ViewKind : int16_t {
    VIEW_TOP = 1,
    VIEW_FRONT = 2,
    VIEW_SIDE = 3,
    VIEW_PERSPECTIVE = 4,
};

// The range of the editing views' scroll bars, (30000 - 230) / 2.
inline constexpr int16_t SCROLL_LIMIT = 14885;

// The frame of the face the mapping placement window shows: its centre c, unit normal n̂, the
// in-plane vector v the window places vertically and w across it, to the right (model axes X,
// Y, Z).
struct PlacementFrame {
    Vec3 faceCentre;
    Vec3 faceNormal;
    Vec3 planeVertical;
    Vec3 planeAcross;
};

// The free end of the placement window's direction line, in the window's pixels.
struct LineEnd {
    int16_t x = 0;
    int16_t y = 0;
};

// A client pixel of a view.
struct ViewPixel {
    int16_t x = 0;
    int16_t y = 0;
};

// A render running in the perspective view (views/perspectiverender.cpp), and the live
// preview (views/livepreview.h).
struct ProgramRender;
struct LivePreview;

struct ViewsState {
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

    // The rows added since the slice began. The slice command resets it; the OK of the slice
    // makes the figure a surface only when it is above 0.
    int16_t sliceRows = 0;
    // The points of the face polygon a mapping pick holds in sketch entries 0 ... count - 1.
    int16_t faceVertexCount = 0;
    // The coordinate cross: where it is drawn now and where it was last drawn.
    ModelPoint crossAt;
    ModelPoint crossWas;

    // The mapping placement window: the face's frame, the line's free end now and as last
    // drawn, and the client size, measured each time the line is drawn.
    PlacementFrame placementFrame;
    LineEnd lineEnd;
    LineEnd lineEndWas;
    ws::Size placementClient;

    // True from the button press of a selection rectangle in the perspective view until its
    // release.
    bool perspectiveSelecting = false;
    // True from a repaint whose picture could not be drawn until one is drawn again.
    bool stretchFailed = false;

    // A drag of an editing view with the middle button: where it was pressed and the origins of
    // the view's two axes then.
    bool panning = false;
    ViewPixel panFrom;
    int16_t panOriginH = 0;
    int16_t panOriginV = 0;
    // A box of figures being chosen with Shift and the left button: its corners.
    bool boxSelecting = false;
    ViewPixel boxFrom;
    ViewPixel boxTo;

    // A turn of the eye about the look-at point with the left button in the perspective view:
    // where it was pressed, and the eye's direction and distance from the look-at point then
    // (radians about Z from +X, radians above the X-Y plane).
    bool turning = false;
    ViewPixel turnFrom;
    double turnAzimuth = 0.0;
    double turnElevation = 0.0;

    // How long one timer tick of a render shows pixels.
    std::chrono::milliseconds renderTimeSlice{20};
    // The render running in the perspective view, or null.
    std::unique_ptr<ProgramRender> render;
    // N x N rays a pixel in a render of the program (the render menu's sampling).
    int16_t renderSamples = 1;
    // The live preview is on; its trace and picture (kept, paused, while it is off once it has
    // been on).
    int16_t livePreview = 0;
    std::unique_ptr<LivePreview> live;

    ViewsState();
    ~ViewsState();
    ViewsState(ViewsState&&) noexcept;
    ViewsState& operator=(ViewsState&&) noexcept;

    // Everything as at start-up; a running render is stopped first.
    void reset();
};

extern ViewsState views;

}  // namespace kestrix
