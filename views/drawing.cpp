#include "views/drawing.h"

#include "raytrace/camera.h"
#include "ui/picture.h"
#include "views/viewgeometry.h"

namespace kestrix {

namespace {

constexpr ws::Window kEditingViews[] = {ws::Window::Top, ws::Window::Front, ws::Window::Side};

// Draws the segment on dc in the mapping of the kind, for the kind's window size.
void drawMapped(ws::DC& dc, ViewKind kind, ws::Point a, ws::Point b, const ws::Pen& pen,
                bool xorMode)
{
    const ws::Size size = ws::GetClientSize(windowOfView(kind));
    setViewMapping(dc, kind, size.width, size.height);
    if (xorMode)
        dc.SetROP2(ws::R2_XORPEN);
    dc.SelectPen(pen);
    dc.MoveTo(a.x, a.y);
    dc.LineTo(b.x, b.y);
    if (xorMode)
        dc.SetROP2(ws::R2_COPYPEN);
}

void drawInWindow(ModelPoint p, ModelPoint q, ws::Window window, const ws::Pen& pen)
{
    const int16_t kind = viewKindOf(window);
    if (kind == 0 || kind == VIEW_PERSPECTIVE)
        return;
    std::unique_ptr<ws::DC> dc = ws::GetDC(window);
    if (!dc)
        return;
    drawMapped(*dc, static_cast<ViewKind>(kind), viewPointOf(p, static_cast<ViewKind>(kind)),
               viewPointOf(q, static_cast<ViewKind>(kind)), pen, true);
}

// The five rows of the point mark around the centre (h, v).
template <typename DrawRow>
void markRows(ws::Point centre, DrawRow drawRow)
{
    for (int i = 0; i < 5; ++i)
        drawRow(ws::Point{centre.x - 2, centre.y - 2 + i},
                ws::Point{centre.x + 2, centre.y - 2 + i});
}

ws::Point projected(ModelPoint p)
{
    const PicturePoint s = projectPoint(p.x, p.y, p.z);
    return {s.sx, s.sy};
}

}  // namespace

ws::Pen penFor(int figure)
{
    switch (figure) {
        case FIGURE_NUMBER_EXTRA:
            return extraPen;
        case FIGURE_NUMBER_LOOK_AT:
            return lookAtPen;
        case FIGURE_NUMBER_EYE:
            return eyePen;
        default:
            break;
    }
    if (store.singleSelect == 1)
        return figure == store.currentFigure ? selectedPen : figurePen;
    const bool selected =
        figure >= 0 && figure < MAX_FIGURES && store.figures[figure].selected == 1;
    return selected ? selectedPen : figurePen;
}

ws::Point viewPointOf(ModelPoint p, ViewKind kind)
{
    switch (kind) {
        case VIEW_FRONT:
            return {p.x, p.z};
        case VIEW_SIDE:
            return {p.y, p.z};
        default:
            return {p.x, p.y};
    }
}

void drawSegmentInWindow(ws::Point a, ws::Point b, ws::Window window, bool xorMode, int figure)
{
    const int16_t kind = viewKindOf(window);
    if (kind == 0)
        return;
    std::unique_ptr<ws::DC> dc = ws::GetDC(window);
    if (!dc)
        return;
    drawMapped(*dc, static_cast<ViewKind>(kind), a, b, penFor(figure), xorMode);
}

void drawRubberSegment(ModelPoint p, ModelPoint q, ws::DC& dc, const ws::Pen& pen, ViewKind kind)
{
    if (kind == VIEW_PERSPECTIVE)
        return;
    drawMapped(dc, kind, viewPointOf(p, kind), viewPointOf(q, kind), pen, true);
}

void drawRubberLine(ModelPoint p, ModelPoint q, ws::Window window)
{
    drawInWindow(p, q, window, rubberPen);
}

void drawEnteredSegment(ModelPoint p, ModelPoint q, ws::Window window)
{
    drawInWindow(p, q, window, selectedPen);
}

void drawRubberLineInEditingViews(ModelPoint p, ModelPoint q)
{
    for (ws::Window view : kEditingViews)
        drawRubberLine(p, q, view);
}

void drawPointMarker(ModelPoint p)
{
    for (ws::Window view : kEditingViews) {
        markRows(viewPointOf(p, static_cast<ViewKind>(viewKindOf(view))),
                 [&](ws::Point a, ws::Point b) {
                     drawSegmentInWindow(a, b, view, true, FIGURE_NUMBER_EYE);
                 });
    }
    markRows(projected(p), [](ws::Point a, ws::Point b) {
        drawSegmentInWindow(a, b, ws::Window::Perspective, true, FIGURE_NUMBER_EYE);
    });
}

void drawPointMarkerInPaint(ModelPoint p, ws::DC& dc, ViewKind kind)
{
    const ws::Point centre = kind == VIEW_PERSPECTIVE ? projected(p) : viewPointOf(p, kind);
    markRows(centre, [&](ws::Point a, ws::Point b) { drawMapped(dc, kind, a, b, eyePen, true); });
}

}  // namespace kestrix
