#pragma once

// The drawing of input in progress: the pens, segments drawn into a view outside a repaint,
// XOR rubber bands and entered segments, and the point marker in all four views.

#include "model/figurestore.h"
#include "platform/surface.h"
#include "platform/windowsystem.h"
#include "views/viewstate.h"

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

// The 5 x 5 XOR mark at p in all four views; drawn twice it disappears.
void drawPointMarker(ModelPoint p);
// The same mark in one view's repaint.
void drawPointMarkerInPaint(ModelPoint p, ws::DC& dc, ViewKind kind);

}  // namespace kestrix
