#pragma once

// What the views draw besides the grid and the picture: the figures' wire frames, the pens,
// segments drawn into a view outside a repaint, XOR rubber bands and entered segments, the
// point marker in all four views, the eye and look-at marks, the coordinate cross and the
// filled face of a mapping pick.

#include "model/figurestore.h"
#include "platform/surface.h"
#include "platform/windowsystem.h"
#include "views/viewstate.h"

#include <functional>

namespace kestrix {

// The pens and brushes of the views.
inline constexpr ws::Pen figurePen{{0, 0, 255}, ws::PenStyle::Solid};
inline constexpr ws::Pen selectedPen{{255, 0, 0}, ws::PenStyle::Solid};
inline constexpr ws::Pen eyePen{{255, 0, 255}, ws::PenStyle::Solid};
inline constexpr ws::Pen lookAtPen{{255, 0, 0}, ws::PenStyle::Solid};
inline constexpr ws::Pen extraPen{{0, 255, 255}, ws::PenStyle::Solid};
inline constexpr ws::Pen rubberPen{{0, 0, 0}, ws::PenStyle::Dot};
inline constexpr ws::Pen greenPen{{0, 255, 0}, ws::PenStyle::Solid};
inline constexpr ws::Pen yellowPen{{255, 255, 0}, ws::PenStyle::Solid};
// The scene display: the lights that are on, and the line from the eye to the look-at point.
inline constexpr ws::Pen lightPen{{200, 110, 0}, ws::PenStyle::Solid};
inline constexpr ws::Brush lightBrush{{255, 170, 40}, false};
inline constexpr ws::Pen sightPen{{255, 0, 255}, ws::PenStyle::Dot};
// The marks of the scene display, in client pixels across.
inline constexpr int SCENE_MARK_SIZE = 9;
inline constexpr ws::Brush faceBrush{{255, 0, 255}, false};
inline constexpr ws::Brush blackBrush{{0, 0, 0}, false};
inline constexpr ws::Brush blueBrush{{0, 0, 255}, false};
inline constexpr ws::Brush greenBrush{{0, 255, 0}, false};

// Pseudo figure numbers that draw a mark in a pen of its own.
inline constexpr int FIGURE_NUMBER_EXTRA = 777;
inline constexpr int FIGURE_NUMBER_LOOK_AT = 888;
inline constexpr int FIGURE_NUMBER_EYE = 999;

// The pen of figure f: the pseudo numbers' own, red for the current or selected figures, blue
// for the others.
ws::Pen penFor(int figure);

// The two coordinates a kind shows of a model point (top X, Y; front X, Z; side Y, Z).
ws::Point viewPointOf(ModelPoint p, ViewKind kind);

// One segment of 2-D points (in the window's own mapping) drawn into the window outside a
// repaint, in the pen of figure f; with XOR when xorMode is set.
void drawSegmentInWindow(ws::Point a, ws::Point b, ws::Window window, bool xorMode, int figure);
// A segment of model points drawn in a repaint of an editing kind, XOR, in the given pen.
void drawRubberSegment(ModelPoint p, ModelPoint q, ws::DC& dc, const ws::Pen& pen, ViewKind kind);
// A dotted XOR rubber band in an editing window, outside a repaint.
void drawRubberLine(ModelPoint p, ModelPoint q, ws::Window window);
// An entered segment (red, XOR) in an editing window, outside a repaint.
void drawEnteredSegment(ModelPoint p, ModelPoint q, ws::Window window);
// The rubber band in the top, front and side views.
void drawRubberLineInEditingViews(ModelPoint p, ModelPoint q);

// Where a figure's wire frame lies in its entries: the points end before `end`; a surface's
// first row is entries 0 ... rowLength - 1 (its row marker at rowLength), and it has `strips`
// whole strips of cells. A profile has rowLength 0.
struct FrameLayout {
    int end = 0;
    int rowLength = 0;
    int strips = 0;
    // The entries of the upper and the lower left corner of cell l of strip k.
    int upperIndex(int k, int l) const { return k == 0 ? l : k * rowLength + 1 + l; }
    int lowerIndex(int k, int l) const { return (k + 1) * rowLength + 1 + l; }
};
FrameLayout frameLayout(const Figure& figure);

// Calls visit(P, Q) for every segment of the figure's wire frame, in the order the frame is
// drawn: a profile's consecutive points joined, a surface's cells strip by strip, each by its
// upper, lower, right and left edge.
void forEachFigureSegment(const Figure& figure,
                          const std::function<void(ModelPoint, ModelPoint)>& visit);
// The wire frames of all figures in a repaint of the kind, each figure in its pen (copy raster
// operation), the pixels drawModelSegment gives for every segment of forEachFigureSegment, in
// bulk: the client size asked and the mapping set up once.
void drawFigures(ws::DC& dc, ViewKind kind);
// One segment of figure f in the kind's projection, in the figure's pen (copy raster
// operation); in the perspective kind only when the segment is in view.
void drawModelSegment(ModelPoint p, ModelPoint q, ws::DC& dc, ViewKind kind, int figure);
// The segments between consecutive sketch entries, in the entered segments' pen, XOR.
void drawSketchSegments(ws::DC& dc, ViewKind kind);

// The 3 x 3 marks of the eye (figure number 999) and the look-at point (888) in a repaint.
void drawViewpointMarkers(ws::DC& dc, ViewKind kind);
// The cross of the coordinate display at crossAt in a repaint of an editing kind, XOR.
void drawCoordinateCross(ws::DC& dc, ViewKind kind);
// The scene display in a repaint of an editing view: the line from the eye to the look-at
// point, the eye, the look-at point and every light that is on with its number, as marks of
// SCENE_MARK_SIZE pixels whatever the zoom.
void drawSceneObjects(ws::DC& dc, ViewKind kind);
// Removes the cross at crossWas and draws it at crossAt in the three editing views.
void moveCoordinateCross();

// The face polygon filled with XOR in the perspective, top, front and side views.
void fillFace();
// The same polygon in one view's repaint.
void fillFaceInPaint(ws::DC& dc, ViewKind kind);

// The 5 x 5 XOR mark at p in all four views; drawn twice it disappears.
void drawPointMarker(ModelPoint p);
// The same mark in one view's repaint.
void drawPointMarkerInPaint(ModelPoint p, ws::DC& dc, ViewKind kind);

}  // namespace kestrix
