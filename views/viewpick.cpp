/*
 * Picks figures by projecting their wire frame segments to client pixels through viewMapping and
 * comparing them with the mouse there, so the reach in pixels is the same at every zoom. A box
 * goes through startBoxSelect, dragBoxSelect and endBoxSelect with the same kind, as views keeps
 * only its pixels. While boxSelecting is set, the outline from boxFrom to boxTo stands on the
 * screen once in XOR, so it must be erased with those same corners before they change.
 */
#include "views/viewpick.h"

#include "model/modelstate.h"
#include "platform/devicemapping.h"
#include "platform/surface.h"
#include "ui/refresh.h"
#include "views/drawing.h"
#include "views/viewgeometry.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>

namespace kestrix {

namespace {

// A box drag shorter than this either way is a click.
constexpr int kClickSlack = 3;

ws::DeviceMapping mappingOf(ViewKind kind)
{
    const ws::Size client = ws::GetClientSize(windowOfView(kind));
    return viewMapping(kind, client.width, client.height);
}

ws::Point pixelOf(const ws::DeviceMapping& mapping, ModelPoint p, ViewKind kind)
{
    const ws::Point logical = viewPointOf(p, kind);
    return ws::logicalToDevice(mapping, logical.x, logical.y);
}

// The distance in pixels from (px, py) to the segment a-b.
double distanceToSegment(double px, double py, ws::Point a, ws::Point b)
{
    const double dx = b.x - a.x;
    const double dy = b.y - a.y;
    const double length2 = dx * dx + dy * dy;
    // Clamping t keeps the nearest point on the segment: from (0, 0) to (10, 0), the pixel (13, 4)
    // gives t = 1.3, taken as 1, and a distance of 5. A segment of no length uses t = 0, the
    // distance to its point.
    double t = length2 > 0.0 ? ((px - a.x) * dx + (py - a.y) * dy) / length2 : 0.0;
    t = std::clamp(t, 0.0, 1.0);
    const double cx = a.x + t * dx - px;
    const double cy = a.y + t * dy - py;
    return std::sqrt(cx * cx + cy * cy);
}

// The dotted XOR outline of the box in client pixels: drawn twice it disappears.
void boxOutline(ViewKind kind, ViewPixel a, ViewPixel b)
{
    std::unique_ptr<ws::DC> dc = ws::GetDC(windowOfView(kind));
    if (!dc)
        return;
    dc->SetMapMode(ws::MM_TEXT);
    dc->SetROP2(ws::R2_XORPEN);
    dc->SelectPen(rubberPen);
    // Black under XOR leaves the inside of the box unchanged.
    dc->SelectBrush(blackBrush);
    // One is added because Rectangle leaves out its right and bottom edges.
    dc->Rectangle(std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x) + 1,
                  std::max(a.y, b.y) + 1);
    dc->SetROP2(ws::R2_COPYPEN);
}

ViewPixel pixel(int px, int py)
{
    return {static_cast<int16_t>(px), static_cast<int16_t>(py)};
}

}  // namespace

int16_t figureAt(ViewKind kind, int px, int py)
{
    const ws::DeviceMapping mapping = mappingOf(kind);
    int16_t nearest = -1;
    // The extra half pixel lets a distance of 5.4 still count as a hit; with the strict comparison
    // below, figures equally near go to the lowest index.
    double best = PICK_REACH + 0.5;
    for (int f = 0; f < MAX_FIGURES; ++f) {
        const Figure& figure = model.store.figures[f];
        if (figure.kind == FIGURE_EMPTY)
            continue;
        forEachFigureSegment(figure, [&](ModelPoint p, ModelPoint q) {
            const double d =
                distanceToSegment(px, py, pixelOf(mapping, p, kind), pixelOf(mapping, q, kind));
            if (d < best) {
                best = d;
                nearest = static_cast<int16_t>(f);
            }
        });
    }
    return nearest;
}

std::vector<int16_t> figuresInBox(ViewKind kind, ViewPixel a, ViewPixel b)
{
    const ws::DeviceMapping mapping = mappingOf(kind);
    const int left = std::min(a.x, b.x);
    const int right = std::max(a.x, b.x);
    const int top = std::min(a.y, b.y);
    const int bottom = std::max(a.y, b.y);
    std::vector<int16_t> inside;
    for (int f = 0; f < MAX_FIGURES; ++f) {
        const Figure& figure = model.store.figures[f];
        if (figure.kind == FIGURE_EMPTY)
            continue;
        bool all = true;
        // A figure that yields no segment would leave all true, so any keeps it out of the result.
        bool any = false;
        forEachFigureSegment(figure, [&](ModelPoint p, ModelPoint q) {
            for (ModelPoint end : {p, q}) {
                const ws::Point d = pixelOf(mapping, end, kind);
                any = true;
                all = all && d.x >= left && d.x <= right && d.y >= top && d.y <= bottom;
            }
        });
        if (any && all)
            inside.push_back(static_cast<int16_t>(f));
    }
    return inside;
}

void startBoxSelect(ViewKind kind, int px, int py)
{
    views.boxSelecting = true;
    views.boxFrom = pixel(px, py);
    views.boxTo = views.boxFrom;
    boxOutline(kind, views.boxFrom, views.boxTo);
}

void dragBoxSelect(ViewKind kind, int px, int py)
{
    if (!views.boxSelecting)
        return;
    const ViewPixel to = pixel(px, py);
    if (to.x == views.boxTo.x && to.y == views.boxTo.y)
        return;
    boxOutline(kind, views.boxFrom, views.boxTo);
    views.boxTo = to;
    boxOutline(kind, views.boxFrom, views.boxTo);
}

void endBoxSelect(ViewKind kind, int px, int py)
{
    if (!views.boxSelecting)
        return;
    // Erased while boxTo still holds the corner last drawn.
    boxOutline(kind, views.boxFrom, views.boxTo);
    views.boxSelecting = false;
    views.boxTo = pixel(px, py);
    FigureStore& store = model.store;
    // A move of up to 2 pixels on both axes is a click; 3 on either one makes it a drag.
    const bool click = std::abs(views.boxTo.x - views.boxFrom.x) < kClickSlack &&
                       std::abs(views.boxTo.y - views.boxFrom.y) < kClickSlack;
    if (click) {
        const int16_t f = figureAt(kind, views.boxFrom.x, views.boxFrom.y);
        // A click that meets no figure leaves the selection and the current figure as they were.
        if (f < 0)
            return;
        if (store.singleSelect != 0)
            store.currentFigure = f;
        else
            store.figures[f].selected = store.figures[f].selected == 1 ? 0 : 1;
    } else {
        // A drag switches to multiple mode and replaces the earlier selection, so an empty box
        // deselects everything.
        store.singleSelect = 0;
        for (Figure& figure : store.figures)
            figure.selected = 0;
        for (int16_t f : figuresInBox(kind, views.boxFrom, views.boxTo))
            store.figures[f].selected = 1;
    }
    refreshAllViews();
}

}  // namespace kestrix
